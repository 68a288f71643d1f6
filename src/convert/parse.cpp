#include <rmkit/convert/parse.h>

namespace rmkit {

namespace {
constexpr bool skipped_before_number(char c) { return c == ' ' || c == '\t' || c == '+'; }

// The digit's value, or more than 9 for any other character: one
// subtraction serves as both the test and the value, which keeps the
// multiply-add the only step carried from one digit to the next. Taken in
// 32 bits, so no byte result needs widening again.
constexpr uint32_t digit_value(char c) { return uint32_t{static_cast<uint8_t>(c)} - '0'; }
constexpr uint32_t last_digit = 9;
}  // namespace

int32_t cvt_parse_int(const char* text) {
    while (skipped_before_number(*text)) ++text;
    // The minus taken as a number and applied by arithmetic, with no jump
    // for texts of mixed signs to mispredict: a selection compiles to one.
    const uint32_t negative = *text == '-';
    text += negative;
    uint32_t value = 0;
    for (uint32_t digit = digit_value(*text); digit <= last_digit; digit = digit_value(*++text))
        value = value * 10u + digit;
    // Negated as two's complement does it: every bit flipped, then one added.
    return static_cast<int32_t>((value ^ (0u - negative)) + negative);
}

}  // namespace rmkit
