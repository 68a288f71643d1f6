#include <rmkit/convert/parse.h>

namespace rmkit {

namespace {
// All three lie at or below '+', where no digit or minus does: one compare
// settles the usual character. Past it, one bit test of a 64-bit set where
// the build optimises for speed; three compares where it optimises for
// size, as on DOS, whose 386 code would shift the set in two halves.
#ifdef __OPTIMIZE_SIZE__
constexpr bool skipped_before_number(char c) { return c <= '+' && (c == ' ' || c == '\t' || c == '+'); }
#else
constexpr uint64_t skipped_set = uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << '+';
constexpr bool skipped_before_number(char c) {
    const uint8_t code = static_cast<uint8_t>(c);
    return code <= '+' && (skipped_set >> code & 1) != 0;
}
#endif

// The digit's value, or more than 9 for any other character: one
// subtraction serves as both the test and the value, which keeps the
// multiply-add the only step carried from one digit to the next. Taken in
// 32 bits, so no byte result needs widening again.
constexpr uint32_t digit_value(char c) { return uint32_t{static_cast<uint8_t>(c)} - '0'; }
constexpr uint32_t last_digit = 9;
}  // namespace

int32_t cvt_parse_int(const char* text) {
    while (skipped_before_number(*text)) ++text;
    // The minus stepped over by arithmetic, with no jump for texts of mixed
    // signs to mispredict.
    const uint32_t negative = *text == '-';
    text += negative;
    // The first digit tested before the loop, so that the loop's one test is
    // at its end: with the test at its top, as the size build compiles it,
    // each digit costs a jump back as well.
    uint32_t digit = digit_value(*text);
    if (digit > last_digit) return 0;
    uint32_t value = 0;
    do {
        value = value * 10u + digit;
        digit = digit_value(*++text);
    } while (digit <= last_digit);
    // The selection compiles to no jump where the build optimises for speed.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace rmkit
