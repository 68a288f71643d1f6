// A filter: each line of standard input numbered on standard output, as
// "3: text", or "3> text" for a line too long to keep whole.
#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/console/text_lines.h>
#include <rmkit/convert/decimal.h>
#include "examples.h"

namespace {
constexpr uint16_t line_room = 80;
}  // namespace

void lines_main() {
    rmkit::TextLineReader reader{};
    char line[line_room];
    uint16_t number = 0;
    for (;;) {
        const rmkit::TextLine got = rmkit::con_read_text_line(reader, line, sizeof line);
        if (got.end == rmkit::TextLineEnd::end_of_input) return;
        char digits[7];
        rmkit::cvt_dec16(static_cast<int16_t>(++number), digits);
        rmkit::con_write_text(digits);
        rmkit::con_write_text(got.end == rmkit::TextLineEnd::cut ? "> " : ": ");
        rmkit::con_write_bytes(line, got.length);
        rmkit::con_write_text("\r\n");
    }
}
