#include <rmkit/convert/decimal.h>

namespace rmkit {

namespace {
constexpr uint32_t radix = 10;
constexpr uint32_t radix_squared = radix * radix;
constexpr int max_digits = 10;   // 4294967295

// Digits `magnitude` needs; the count stops before the limit would pass 2^32.
int digit_count(uint32_t magnitude) {
    int count = 1;
    for (uint32_t limit = radix; count < max_digits && magnitude >= limit; limit *= radix) ++count;
    return count;
}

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

void store_pair(char* at, uint32_t pair) {
    at[0] = digit_pairs.text[2 * pair];
    at[1] = digit_pairs.text[2 * pair + 1];
}

// Digits of `magnitude`, most significant first, then NUL. Knowing the
// count first, the digits go straight to their places from the end
// backwards, two per division by 100: half the divisions of one per digit.
void unsigned_decimal(uint32_t magnitude, char* out) {
    char* digit = out + digit_count(magnitude);
    *digit = 0;
    for (; magnitude >= radix_squared; magnitude /= radix_squared) {
        digit -= 2;
        store_pair(digit, magnitude % radix_squared);
    }
    if (magnitude >= radix) {
        store_pair(digit - 2, magnitude);
    } else {
        digit[-1] = static_cast<char>('0' + magnitude);
    }
}

// A minus for negative values, then the magnitude at the value's own width,
// so the most negative value keeps its full size.
template <typename Signed, typename Unsigned>
void signed_decimal(Signed value, char* out) {
    Unsigned magnitude = static_cast<Unsigned>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = static_cast<Unsigned>(0u - magnitude);
    }
    unsigned_decimal(magnitude, out);
}
}  // namespace

void cvt_dec8(int8_t value, char* out) { signed_decimal<int8_t, uint8_t>(value, out); }
void cvt_dec16(int16_t value, char* out) { signed_decimal<int16_t, uint16_t>(value, out); }
void cvt_dec32(int32_t value, char* out) { signed_decimal<int32_t, uint32_t>(value, out); }

}  // namespace rmkit
