// con_read_line over standard input redirected from a file that holds
// conformance_input: each read takes up to its count of bytes, whole lines
// or not, and the storage is shared from one read to the next.
#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/convert/decimal.h>
#include "conformance/conformance.h"
#include "conformance/report.h"

namespace conformance {

namespace {

struct ReadCase {
    const char* name;  // after "con_read_line "
    uint16_t count;
    const char* want;  // the result, a colon, the text
};

constexpr ReadCase read_cases[] = {
    {"5 of abc CR LF", 5, "5:abc"},
    {"2 of Enter alone", 2, "2:"},
    {"9 of lf LF only CR LF", 9, "9:lf\nonly"},
    {"64 of the last two lines", 64, "12:-17"},
    // Nothing left: the text is what the storage held up to its first NUL.
    {"64 at the end", 64, "0:-17"},
};

constexpr uint16_t storage_bytes = 64;

}  // namespace

void run_read_line_cases() {
    char storage[storage_bytes] = {};
    for (const ReadCase& c : read_cases) {
        char got[storage_bytes + 8];
        rmkit::cvt_dec16(static_cast<int16_t>(rmkit::con_read_line(storage, c.count)), got);
        char* text = got + rmkit::con_text_length(got);
        *text++ = ':';
        put(text, storage);
        write("con_read_line ");
        check(c.name, got, c.want);
    }
}

}  // namespace conformance
