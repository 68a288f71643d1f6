#include <rmkit/convert/decimal.h>

namespace rmkit {

namespace {
constexpr uint32_t radix = 10;
constexpr uint32_t radix_squared = radix * radix;                  // one pair of digits
constexpr uint32_t four_digit_limit = radix_squared * radix_squared;
constexpr uint32_t eight_digit_limit = four_digit_limit * four_digit_limit;

// "00" to "99", so each division by 100 yields two digits at once.
struct DigitPairs {
    char text[2 * radix_squared];
};
constexpr DigitPairs make_digit_pairs() {
    DigitPairs pairs{};
    for (uint32_t n = 0; n < radix_squared; ++n) {
        pairs.text[2 * n] = static_cast<char>('0' + n / radix);
        pairs.text[2 * n + 1] = static_cast<char>('0' + n % radix);
    }
    return pairs;
}
constexpr DigitPairs digit_pairs = make_digit_pairs();

char tens_of(uint32_t pair) { return digit_pairs.text[2 * pair]; }
char ones_of(uint32_t pair) { return digit_pairs.text[2 * pair + 1]; }

// `value` (below 10,000) with no leading zeros; returns the end. The four
// digits of its zero-padded form are stored most significant first, each one
// place further only when the value reaches that digit's place (1,000, 100,
// 10): a leading zero lands on the first byte and the first digit that
// belongs there overwrites it. No branch depends on the length, so values of
// mixed lengths cost no mispredicted jumps. Inlined, the compiler drops the
// places a caller's value cannot reach.
inline char* leading_digits(uint32_t value, char* out) {
    const uint32_t high = value / radix_squared;
    const uint32_t low = value % radix_squared;
    char* at = out;
    *at = tens_of(high);
    at += value >= radix * radix_squared;
    *at = ones_of(high);
    at += value >= radix_squared;
    *at = tens_of(low);
    at += value >= radix;
    *at = ones_of(low);
    return at + 1;
}

// `value` (below 100) as exactly two digits; returns the end.
char* two_digits(uint32_t value, char* out) {
    __builtin_memcpy(out, &digit_pairs.text[2 * value], 2);
    return out + 2;
}

// `value` (below 10,000) as exactly four digits; returns the end.
char* four_digits(uint32_t value, char* out) {
    return two_digits(value % radix_squared, two_digits(value / radix_squared, out));
}

// Magnitudes up to 128: three digits at most.
inline char* magnitude_8(uint32_t magnitude, char* out) { return leading_digits(magnitude, out); }

// Up to 32,768 (and below 10^6): the last two digits always follow the
// leading ones, unless the value has fewer than three, which few values of
// the range have.
inline char* magnitude_16(uint32_t magnitude, char* out) {
    if (magnitude < radix_squared) return leading_digits(magnitude, out);
    return two_digits(magnitude % radix_squared, leading_digits(magnitude / radix_squared, out));
}

// Up to 2^31: nine or ten digits for most of the range, split by 10^8 and
// 10^4 so the groups of four are independent of each other.
inline char* magnitude_32(uint32_t magnitude, char* out) {
    if (magnitude < four_digit_limit) return magnitude_16(magnitude, out);
    if (magnitude < eight_digit_limit) {
        return four_digits(magnitude % four_digit_limit, leading_digits(magnitude / four_digit_limit, out));
    }
    const uint32_t low = magnitude % eight_digit_limit;
    out = leading_digits(magnitude / eight_digit_limit, out);
    return four_digits(low % four_digit_limit, four_digits(low / four_digit_limit, out));
}

// A minus stored first and kept only by negative values, which start their
// digits after it; the magnitude at the value's own width, so the most
// negative value keeps its full size.
template <typename Signed, typename Unsigned, char* (*Magnitude)(uint32_t, char*)>
void signed_decimal(Signed value, char* out) {
    const bool negative = value < 0;
    const Unsigned bits = static_cast<Unsigned>(value);
    const Unsigned magnitude = negative ? static_cast<Unsigned>(0u - bits) : bits;
    out[0] = '-';
    *Magnitude(magnitude, out + negative) = 0;
}
}  // namespace

void cvt_dec8(int8_t value, char* out) { signed_decimal<int8_t, uint8_t, magnitude_8>(value, out); }
void cvt_dec16(int16_t value, char* out) { signed_decimal<int16_t, uint16_t, magnitude_16>(value, out); }
void cvt_dec32(int32_t value, char* out) { signed_decimal<int32_t, uint32_t, magnitude_32>(value, out); }

}  // namespace rmkit
