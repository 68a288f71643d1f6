/*
 * Builds each result line from small pieces sent in order to the console through write. check
 * compares two texts with same and hands the verdict to check_that, which prints it without
 * comparing again. Both texts go through write_visible, so a CR or LF in them shows as an escape
 * and can't split the line.
 */
#include "conformance/report.h"

#include <rmkit/console/console.h>
#include <rmkit/diag/hex.h>

namespace conformance {

namespace {
constexpr char line_end[] = "\r\n";
constexpr uint8_t first_plain = 0x20;
constexpr uint8_t first_high = 0x7F;

// The bytes shown by a letter after a backslash, and their letters.
constexpr char escaped[] = "\t\r\n\\";
constexpr char escape_letters[] = "trn\\";
static_assert(sizeof escaped == sizeof escape_letters);

// A byte as the text shows it: itself, a backslash and its letter, or \xHH.
void write_shown(uint8_t byte) {
    // The zeros filling the rest end the two-character form: 0Dh stops the search at index 1,
    // giving a backslash, r and NUL.
    char shown[5] = {'\\', 'x'};
    uint8_t at = 0;
    while (escaped[at] != 0 && escaped[at] != static_cast<char>(byte)) ++at;
    if (escaped[at] != 0) {
        shown[1] = escape_letters[at];
    } else if (byte < first_plain || byte >= first_high) {
        rmkit::cvt_hex8(byte, shown + 2);
    } else {
        shown[0] = static_cast<char>(byte);
        shown[1] = 0;
    }
    write(shown);
}
}  // namespace

void write(const char* text) { rmkit::con_write_text(text); }

void write_visible(const char* text) {
    for (; *text != 0; ++text) write_shown(static_cast<uint8_t>(*text));
}

void end_line() { write(line_end); }

void show(const char* label) {
    write(label);
    write(": ");
}

bool same(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    // True only if both texts end here: "ab" against "abc" stops at NUL against c.
    return *a == *b;
}

// The caller provides room at out for the text and its NUL.
void put(char* out, const char* text) {
    for (; *text != 0; ++text, ++out) *out = *text;
    *out = 0;
}

const char* yes_no(bool value) { return value ? "yes" : "no"; }

void check(const char* name, const char* got, const char* want) { check_that(name, got, want, same(got, want)); }

void check_that(const char* name, const char* got, const char* want, bool passed) {
    show(name);
    write("\"");
    write_visible(got);
    if (passed) {
        write("\" ok");
    } else {
        write("\" FAIL, want \"");
        write_visible(want);
        write("\"");
    }
    end_line();
}

}  // namespace conformance
