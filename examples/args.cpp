// Shows the command line as the program got it and the words in it, and
// ends with the number of words as its exit status.
#include <stdint.h>

#include <rmkit/console/command_line.h>
#include <rmkit/console/console.h>
#include <rmkit/convert/decimal.h>
#include "examples.h"

namespace {

using rmkit::con_write_text;

constexpr uint16_t shown_words = 8;

void show_word(uint16_t number, const char* word) {
    char digits[7];
    rmkit::cvt_dec16(static_cast<int16_t>(number), digits);
    con_write_text("word ");
    con_write_text(digits);
    con_write_text(" [");
    con_write_text(word);
    con_write_text("]\r\n");
}

}  // namespace

void args_main() {
    char line[rmkit::con_command_line_max + 1];
    rmkit::con_command_line(line, sizeof line);
    con_write_text("command line [");
    con_write_text(line);
    con_write_text("]\r\n");
    const char* words[shown_words];
    const uint16_t count = rmkit::con_split_words(line, words, shown_words);
    for (uint16_t i = 0; i < count && i < shown_words; ++i) show_word(i + 1, words[i]);
    if (count > shown_words) con_write_text("and more words\r\n");
    rmkit::con_exit(static_cast<uint8_t>(count));
}
