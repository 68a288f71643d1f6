/*
 * Builds the report lines from small pieces, each sent through con_write_text. check compares two
 * texts and leaves the line to check_that, which quotes the result and adds the wanted text only
 * on a mismatch. Both pass through write_visible, so a CR or LF in a result cannot break its line.
 */
#include "conformance/report.h"

#include <rmkit/console/console.h>
#include <rmkit/diag/hex.h>

namespace conformance {

namespace {
constexpr char line_end[] = "\r\n";
constexpr uint8_t first_plain = 0x20;
constexpr uint8_t first_high = 0x7F;

struct Escape {
    char byte;
    const char* text;
};
constexpr Escape escapes[] = {{'\t', "\\t"}, {'\r', "\\r"}, {'\n', "\\n"}, {'\\', "\\\\"}};

void write_escaped(uint8_t byte) {
    for (const Escape& escape : escapes) {
        if (escape.byte == static_cast<char>(byte)) {
            write(escape.text);
            return;
        }
    }
    // Two digits and the NUL: byte 07h is written as \x07.
    char hex[3];
    rmkit::cvt_hex8(byte, hex);
    write("\\x");
    write(hex);
}
}  // namespace

void write(const char* text) { rmkit::con_write_text(text); }

void write_visible(const char* text) {
    for (; *text != 0; ++text) {
        const auto byte = static_cast<uint8_t>(*text);
        const char one[2] = {*text, 0};
        // The backslash is escaped as well, so a literal one cannot be taken for the start of an
        // escape.
        if (byte < first_plain || byte >= first_high || *text == '\\') {
            write_escaped(byte);
        } else {
            write(one);
        }
    }
}

void end_line() { write(line_end); }

void show(const char* label) {
    write(label);
    write(": ");
}

// Stops at the end of a or at the first difference; "ab" against "abc" ends comparing NUL with
// 'c', which is false.
bool same(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The caller provides room for the text and its NUL; no length is checked.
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
    write("\"");
    if (passed) {
        write(" ok");
    } else {
        write(" FAIL, want \"");
        write_visible(want);
        write("\"");
    }
    end_line();
}

}  // namespace conformance
