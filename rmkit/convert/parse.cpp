/*
 * Parses a leading decimal integer, stopping at the first non-digit; "+-5" gives -5, while "-+5"
 * and text without digits give 0.
 */
#include <rmkit/convert/parse.h>

namespace rmkit {

namespace {
constexpr bool skipped_before_number(char c) { return c == ' ' || c == '\t' || c == '+'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int32_t cvt_parse_int(const char* text) {
    while (skipped_before_number(*text)) ++text;
    const bool negative = *text == '-';
    if (negative) ++text;
    uint32_t value = 0;
    // Unsigned arithmetic wraps modulo 2^32, so "4294967297" gives 1.
    for (; is_digit(*text); ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace rmkit
