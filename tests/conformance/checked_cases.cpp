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

// A clock register's bits under `mask` hold valid BCD between two limits.
bool bcd_within(uint16_t value, uint8_t mask, uint8_t low, uint8_t high) {
    constexpr uint8_t max_digit = 9;
    value &= mask;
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

// Apart from the cases that call it, so that its code is there once.
[[gnu::noinline]] uint16_t cursor_word() {
    return static_cast<uint16_t>(scr_cursor_row() << 8 | scr_cursor_column());
}

// Each converter, named with a blank after it, as a form that takes its
// value in 32 bits, so that one table holds the cases of all of them.
using Produce = void (*)(int32_t value, char* out);

struct Converter {
    const char* name;
    Produce convert;
};

enum ConverterIndex : uint8_t { hex8, hex16, hex32, dec8, dec16, dec32, bin8 };

constexpr Converter converters[] = {
    {"cvt_hex8 ", [](int32_t v, char* o) { cvt_hex8(uint8_t(v), o); }},
    {"cvt_hex16 ", [](int32_t v, char* o) { cvt_hex16(uint16_t(v), o); }},
    {"cvt_hex32 ", [](int32_t v, char* o) { cvt_hex32(uint32_t(v), o); }},
    {"cvt_dec8 ", [](int32_t v, char* o) { cvt_dec8(int8_t(v), o); }},
    {"cvt_dec16 ", [](int32_t v, char* o) { cvt_dec16(int16_t(v), o); }},
    {"cvt_dec32 ", [](int32_t v, char* o) { cvt_dec32(v, o); }},
    {"cvt_bin8 ", [](int32_t v, char* o) { cvt_bin8(uint8_t(v), o); }},
};
static_assert(sizeof converters / sizeof converters[0] == bin8 + 1);

// A converter's value and the text it must give, which also names the case.
struct ConvertCase {
    ConverterIndex converter;
    int32_t value;
    const char* want;
};

constexpr ConvertCase convert_cases[] = {
    {hex8, 0x0A, "0A"},
    {hex8, 0xFF, "FF"},
    {hex16, 0x1234, "1234"},
    {hex16, 0, "0000"},
    {hex32, int32_t(0x89ABCDEF), "89ABCDEF"},
    {hex32, 0, "00000000"},
    {dec8, 127, "127"},
    {dec8, -1, "-1"},
    {dec8, -128, "-128"},
    {dec8, 10, "10"},
    {dec8, 0, "0"},
    {dec16, 32767, "32767"},
    {dec16, -32768, "-32768"},
    {dec32, 2147483647, "2147483647"},
    {dec32, INT32_MIN, "-2147483648"},
    {dec32, 1000000, "1000000"},
    {bin8, 0, "00000000"},
    {bin8, 0xA5, "10100101"},
    {bin8, 0x80, "10000000"},
};

// A case with no value of its own: it takes none.
struct Case {
    const char* name;
    Produce produce;
    const char* want;
};

constexpr Case cases[] = {
    {"con_text_length empty",
     [](int32_t, char* o) { cvt_dec16(int16_t(con_text_length("")), o); }, "0"},
    {"con_text_length abc",
     [](int32_t, char* o) { cvt_dec16(int16_t(con_text_length("abc")), o); }, "3"},
    {"key_ready with no key",
     [](int32_t, char* o) { put(o, yes_no(platform().key_ready() != WaitingKey::none)); }, "no"},
    // Row and column are read before this line is written: on a console the
    // writing moves the cursor.
    {"scr_set_cursor 5,10 row and column",
     [](int32_t, char* o) {
         scr_set_cursor(5, 10);
         cvt_hex16(cursor_word(), o);
     },
     "050A"},
    {"scr_clear row and column",
     [](int32_t, char* o) {
         scr_clear();
         cvt_hex16(cursor_word(), o);
     },
     "0000"},
    // Also shows that hw_refresh_wait returns on this machine.
    {"hw_tick_count moves", [](int32_t, char* o) { put(o, yes_no(tick_count_moves())); }, "yes"},
};

// The clock chip's registers: the time and date hold valid BCD within their
// ranges (24-hour mode, as status B says), the status registers the values
// the BIOS leaves. Register A's bit 7 is the update flag, which may be up at
// any read; 8Dh is register D with the index port's NMI bit.
struct CmosCase {
    uint8_t index;
    uint8_t mask;
    uint8_t low;
    uint8_t high;
};

constexpr CmosCase cmos_cases[] = {
    {0x0A, 0x7F, 0x26, 0x26},
    {0x0B, 0xFF, 0x02, 0x02},
    {0x0D, 0xFF, 0x80, 0x80},
    {0x8D, 0xFF, 0x80, 0x80},
    {0x00, 0xFF, 0x00, 0x59},
    {0x02, 0xFF, 0x00, 0x59},
    {0x04, 0xFF, 0x00, 0x23},
    {0x06, 0xFF, 0x01, 0x07},
    {0x07, 0xFF, 0x01, 0x31},
    {0x08, 0xFF, 0x01, 0x12},
    {0x09, 0xFF, 0x00, 0x99},
};

struct Fold {
    const char* name;
    void (*fold)(char* text);
};

constexpr Fold upper = {"cvt_upper", cvt_upper};
constexpr Fold lower = {"cvt_lower", cvt_lower};

struct FoldCase {
    const Fold* fold;
    const char* text;
    const char* want;
};

constexpr FoldCase fold_cases[] = {
    {&upper, "Hello, World!", "HELLO, WORLD!"},
    {&lower, "Hello, World!", "hello, world!"},
    {&upper, "@[`{az", "@[`{AZ"},
    {&lower, "@[`{AZ", "@[`{az"},
    {&upper, "", ""},
    {&upper, "\xE4\xF6\xFC", "\xE4\xF6\xFC"},
    {&lower, "\xC4\xD6\xDC", "\xC4\xD6\xDC"},
};

// A text's room, filled so that a byte stored past the NUL shows.
struct Room {
    char bytes[text_room + 2];
    Room() {
        for (char& byte : bytes) byte = untouched;
    }
    // The text, or what went wrong when something was stored past its NUL.
    const char* text() const {
        return bytes[con_text_length(bytes) + 1] == untouched ? bytes : "written past its NUL";
    }
};

// Writes a byte in hexadecimal, as a part of a case's name.
void write_hex(uint8_t value) {
    char hex[3];
    cvt_hex8(value, hex);
    write(hex);
}

// Writes `routine "text"` as the name part of a line.
void show_call(const char* routine, const char* text) {
    write(routine);
    write(" \"");
    write_visible(text);
    write("\"");
}

// `hw_read_cmos IIh & MMh is BCD LL-HH`, the mask where it is not FFh.
void run_cmos_cases() {
    for (const CmosCase& c : cmos_cases) {
        write("hw_read_cmos ");
        write_hex(c.index);
        if (c.mask != 0xFF) {
            write("h & ");
            write_hex(c.mask);
        }
        write("h is BCD ");
        write_hex(c.low);
        write("-");
        write_hex(c.high);
        check("", yes_no(bcd_within(hw_read_cmos(c.index), c.mask, c.low, c.high)), "yes");
    }
}

// A produced text and a check that nothing was stored past its NUL.
void check_produced(const char* name, Produce produce, int32_t value, const char* want) {
    Room out;
    produce(value, out.bytes);
    check(name, out.text(), want);
}

void run_convert_cases() {
    for (const ConvertCase& c : convert_cases) {
        write(converters[c.converter].name);
        check_produced(c.want, converters[c.converter].convert, c.value, c.want);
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
        check_that(" gives", got, want, value == c.value);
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
                Room text;
                converters[dec8 + width].convert(value, text.bytes);
                passed &= is_run(text.bytes, negative, first, rest, count);
            }
        }
    }
    check_that("cvt_dec8/16/32 at every length boundary", yes_no(passed), "yes", passed);
}

void run_fold_cases() {
    for (const FoldCase& c : fold_cases) {
        char text[text_room];
        put(text, c.text);
        c.fold->fold(text);
        show_call(c.fold->name, c.text);
        check(" gives", text, c.want);
    }
}

}  // namespace

void run_checked_cases() {
    run_convert_cases();
    for (const Case& c : cases) check_produced(c.name, c.produce, 0, c.want);
    run_cmos_cases();
    run_parse_cases();
    run_decimal_boundary_cases();
    run_fold_cases();
}

}  // namespace conformance
