// Cases whose results the program checks itself, against the values the
// toolkit documents.
#include <stdint.h>

#include <rmkit/rmkit.h>
#include "common/parse_cases.h"
#include "conformance/report.h"

namespace conformance {

namespace {

using namespace rmkit;

constexpr uint16_t text_room = 24;  // the longest text a case produces, and more
constexpr char untouched = '#';

// A clock register holds valid BCD between two limits.
bool bcd_within(uint16_t value, uint8_t low, uint8_t high) {
    constexpr uint8_t max_digit = 9;
    const bool digits = (value & 0x0F) <= max_digit && ((value >> 4) & 0x0F) <= max_digit;
    return digits && value >= low && value <= high;
}

// Waits a bounded while for the BIOS tick count to change: each round is
// about 30 ms on a PC, and emulators that flip the toggle on every read still
// spend time on each port access.
bool tick_count_moves() {
    constexpr uint16_t rounds = 1000;
    constexpr uint32_t periods_per_round = 1000;
    const uint32_t start = hw_tick_count();
    for (uint16_t round = 0; round < rounds; ++round) {
        hw_refresh_wait(periods_per_round);
        if (hw_tick_count() != start) return true;
    }
    return false;
}

uint16_t cursor_word() {
    return static_cast<uint16_t>(scr_cursor_row() << 8 | scr_cursor_column());
}

struct Case {
    const char* name;
    void (*produce)(char* out);
    const char* want;
};

constexpr Case cases[] = {
    {"cvt_hex8 0Ah", [](char* o) { cvt_hex8(0x0A, o); }, "0A"},
    {"cvt_hex8 FFh", [](char* o) { cvt_hex8(0xFF, o); }, "FF"},
    {"cvt_hex16 1234h", [](char* o) { cvt_hex16(0x1234, o); }, "1234"},
    {"cvt_hex16 0", [](char* o) { cvt_hex16(0, o); }, "0000"},
    {"cvt_hex32 89ABCDEFh", [](char* o) { cvt_hex32(0x89ABCDEF, o); }, "89ABCDEF"},
    {"cvt_hex32 0", [](char* o) { cvt_hex32(0, o); }, "00000000"},
    {"cvt_dec8 127", [](char* o) { cvt_dec8(127, o); }, "127"},
    {"cvt_dec8 -1", [](char* o) { cvt_dec8(-1, o); }, "-1"},
    {"cvt_dec8 -128", [](char* o) { cvt_dec8(-128, o); }, "-128"},
    {"cvt_dec8 10", [](char* o) { cvt_dec8(10, o); }, "10"},
    {"cvt_dec8 0", [](char* o) { cvt_dec8(0, o); }, "0"},
    {"cvt_dec16 32767", [](char* o) { cvt_dec16(32767, o); }, "32767"},
    {"cvt_dec16 -32768", [](char* o) { cvt_dec16(-32768, o); }, "-32768"},
    {"cvt_dec32 2147483647", [](char* o) { cvt_dec32(2147483647, o); }, "2147483647"},
    {"cvt_dec32 -2147483648", [](char* o) { cvt_dec32(INT32_MIN, o); }, "-2147483648"},
    {"cvt_dec32 1000000", [](char* o) { cvt_dec32(1000000, o); }, "1000000"},
    {"cvt_bin8 0", [](char* o) { cvt_bin8(0, o); }, "00000000"},
    {"cvt_bin8 A5h", [](char* o) { cvt_bin8(0xA5, o); }, "10100101"},
    {"cvt_bin8 80h", [](char* o) { cvt_bin8(0x80, o); }, "10000000"},
    {"con_text_length empty", [](char* o) { cvt_dec16(int16_t(con_text_length("")), o); }, "0"},
    {"con_text_length abc", [](char* o) { cvt_dec16(int16_t(con_text_length("abc")), o); }, "3"},
    {"key_ready with no key", [](char* o) { put(o, yes_no(platform().key_ready() != WaitingKey::none)); }, "no"},
    // Row and column are read before this line is written: on a console the
    // writing moves the cursor.
    {"scr_set_cursor 5,10 row and column",
     [](char* o) {
         scr_set_cursor(5, 10);
         cvt_hex16(cursor_word(), o);
     },
     "050A"},
    {"scr_clear row and column",
     [](char* o) {
         scr_clear();
         cvt_hex16(cursor_word(), o);
     },
     "0000"},
    // Register A's bit 7 is the update flag, which may be up at any read.
    {"hw_read_cmos 0Ah bits 0-6", [](char* o) { cvt_hex8(hw_read_cmos(0x0A) & 0x7F, o); }, "26"},
    {"hw_read_cmos 0Bh", [](char* o) { cvt_hex8(uint8_t(hw_read_cmos(0x0B)), o); }, "02"},
    {"hw_read_cmos 0Dh", [](char* o) { cvt_hex8(uint8_t(hw_read_cmos(0x0D)), o); }, "80"},
    {"hw_read_cmos 8Dh", [](char* o) { cvt_hex8(uint8_t(hw_read_cmos(0x8D)), o); }, "80"},
    // Also shows that hw_refresh_wait returns on this machine.
    {"hw_tick_count moves", [](char* o) { put(o, yes_no(tick_count_moves())); }, "yes"},
};

// The clock's time and date registers hold valid BCD within their ranges
// (24-hour mode, as status B says).
struct ClockField {
    const char* name;
    uint8_t index;
    uint8_t low;
    uint8_t high;
};

constexpr ClockField clock_fields[] = {
    {"hw_read_cmos 00h is BCD 00-59", 0x00, 0x00, 0x59},
    {"hw_read_cmos 02h is BCD 00-59", 0x02, 0x00, 0x59},
    {"hw_read_cmos 04h is BCD 00-23", 0x04, 0x00, 0x23},
    {"hw_read_cmos 06h is BCD 01-07", 0x06, 0x01, 0x07},
    {"hw_read_cmos 07h is BCD 01-31", 0x07, 0x01, 0x31},
    {"hw_read_cmos 08h is BCD 01-12", 0x08, 0x01, 0x12},
    {"hw_read_cmos 09h is BCD 00-99", 0x09, 0x00, 0x99},
};

struct FoldCase {
    const char* name;
    void (*fold)(char* text);
    const char* text;
    const char* want;
};

constexpr FoldCase fold_cases[] = {
    {"cvt_upper", cvt_upper, "Hello, World!", "HELLO, WORLD!"},
    {"cvt_lower", cvt_lower, "Hello, World!", "hello, world!"},
    {"cvt_upper", cvt_upper, "@[`{az", "@[`{AZ"},
    {"cvt_lower", cvt_lower, "@[`{AZ", "@[`{az"},
    {"cvt_upper", cvt_upper, "", ""},
    {"cvt_upper", cvt_upper, "\xE4\xF6\xFC", "\xE4\xF6\xFC"},
    {"cvt_lower", cvt_lower, "\xC4\xD6\xDC", "\xC4\xD6\xDC"},
};

// Writes `routine "text"` as the name part of a line.
void show_call(const char* routine, const char* text) {
    write(routine);
    write(" \"");
    write_visible(text);
    write("\"");
}

void run_clock_field_cases() {
    for (const ClockField& field : clock_fields) {
        check(field.name, yes_no(bcd_within(hw_read_cmos(field.index), field.low, field.high)),
              "yes");
    }
}

// The values are compared as numbers; the texts only show them.
void run_parse_cases() {
    for (const rmkit::testing::ParseCase& c : rmkit::testing::parse_cases) {
        char got[text_room];
        char want[text_room];
        const int32_t value = cvt_parse_int(c.text);
        cvt_dec32(value, got);
        cvt_dec32(c.value, want);
        show_call("cvt_parse_int", c.text);
        write(" ");
        check_that("gives", got, want, value == c.value);
    }
}

// Whether `text` is a minus when `negative`, then `first`, then `count` times
// `rest`, with nothing stored past its NUL.
bool is_run(const char* text, bool negative, char first, char rest, uint16_t count) {
    if (negative && *text++ != '-') return false;
    if (*text++ != first) return false;
    while (count-- > 0) {
        if (*text++ != rest) return false;
    }
    return text[0] == 0 && text[1] == untouched;
}

// Every width at the values where a text gains a digit, 9/10 to
// 999999999/1000000000, and their negatives: runs of nines, and a one
// followed by zeros.
void run_decimal_boundary_cases() {
    constexpr uint32_t radix = 10;
    // The widths in turn (8, 16, 32 bits), and the zeros of the largest power
    // of ten each holds.
    constexpr uint16_t most_zeros[] = {2, 4, 9};
    bool passed = true;
    uint32_t power = 1;
    for (uint16_t zeros = 1; zeros <= most_zeros[2]; ++zeros) {
        power *= radix;
        for (uint16_t shape = 0; shape < 4; ++shape) {
            const bool at_power = shape & 1;   // else one below it
            const bool negative = shape >= 2;
            const uint32_t magnitude = at_power ? power : power - 1;
            const int32_t value = negative ? -int32_t(magnitude) : int32_t(magnitude);
            const char first = at_power ? '1' : '9';
            const char rest = at_power ? '0' : '9';
            const uint16_t count = at_power ? zeros : zeros - 1;
            for (uint16_t width = 0; width < 3; ++width) {
                if (zeros > most_zeros[width]) continue;
                char text[text_room + 2];
                for (char& byte : text) byte = untouched;
                if (width == 0) cvt_dec8(int8_t(value), text);
                if (width == 1) cvt_dec16(int16_t(value), text);
                if (width == 2) cvt_dec32(value, text);
                passed &= is_run(text, negative, first, rest, count);
            }
        }
    }
    check_that("cvt_dec8/16/32 at every length boundary", yes_no(passed), "yes", passed);
}

void run_fold_cases() {
    for (const FoldCase& c : fold_cases) {
        char text[text_room];
        put(text, c.text);
        c.fold(text);
        show_call(c.name, c.text);
        write(" ");
        check("gives", text, c.want);
    }
}

}  // namespace

// Each case's text, and a check that nothing was stored past its NUL.
void run_checked_cases() {
    for (const Case& c : cases) {
        char out[text_room + 2];
        for (char& byte : out) byte = untouched;
        c.produce(out);
        const uint16_t length = con_text_length(out);
        check(c.name, out[length + 1] == untouched ? out : "written past its NUL", c.want);
    }
    run_clock_field_cases();
    run_parse_cases();
    run_decimal_boundary_cases();
    run_fold_cases();
}

}  // namespace conformance
