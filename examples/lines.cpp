// A filter: each line of standard input numbered on standard output, as
// "3: text", or "3> text" for a line too long to keep whole.
#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/console/text_lines.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/platform/port.h>
#include "examples.h"

namespace {

constexpr uint16_t line_room = lines_kept + 1;
// A redirected file is read in blocks of this size; held in the program's
// data rather than on its stack.
constexpr uint16_t read_block = 4096;
char held[read_block];

constexpr uint32_t last_number = 0xFFFF'FFFF;
// The number before the first line's: a test's build of the filter starts
// near the last number rather than after four billion lines.
#ifndef RMKIT_LINES_BEFORE_FIRST
#define RMKIT_LINES_BEFORE_FIRST 0
#endif
constexpr uint32_t number_before_first = RMKIT_LINES_BEFORE_FIRST;

// The line's number as unsigned decimal: the signed converter takes all but
// the last digit, which never passes its range.
void write_number(uint32_t number) {
    char digits[12];
    if (number >= 10) {
        rmkit::cvt_dec32(static_cast<int32_t>(number / 10), digits);
        rmkit::con_write_text(digits);
    }
    const char last[2] = {static_cast<char>('0' + number % 10), 0};
    rmkit::con_write_text(last);
}

void write_error(const char* text) {
    rmkit::platform().handle_write(rmkit::stderr_handle, text, rmkit::con_text_length(text));
}

}  // namespace

void lines_main() {
    rmkit::TextLineReader reader{held, sizeof held};
    char line[line_room];
    uint32_t number = number_before_first;
    for (;;) {
        const rmkit::TextLine got = rmkit::con_read_text_line(reader, line, sizeof line);
        if (got.end == rmkit::TextLineEnd::end_of_input) return;
        if (got.end == rmkit::TextLineEnd::read_error) {
            char code[7];
            rmkit::cvt_dec16(static_cast<int16_t>(reader.error), code);
            write_error("lines: cannot read standard input: DOS error ");
            write_error(code);
            write_error("\r\n");
            rmkit::platform().terminate(lines_read_error);
        }
        if (number == last_number) {
            write_error("lines: more than 4294967295 lines: stopped\r\n");
            rmkit::platform().terminate(lines_too_many);
        }
        write_number(++number);
        rmkit::con_write_text(got.end == rmkit::TextLineEnd::cut ? "> " : ": ");
        rmkit::con_write_bytes(line, got.length);
        rmkit::con_write_text("\r\n");
    }
}
