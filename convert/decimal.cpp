#include "convert/decimal.h"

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

// Digits of `magnitude`, most significant first, then NUL. Knowing the
// count first, the digits go straight to their places from the end
// backwards, two per division by 100: half the divisions of one per digit.
void unsigned_decimal(uint32_t magnitude, char* out) {
    char* digit = out + digit_count(magnitude);
    *digit = 0;
    for (; magnitude >= radix_squared; magnitude /= radix_squared) {
        const uint32_t pair = magnitude % radix_squared;
        *--digit = static_cast<char>('0' + pair % radix);
        *--digit = static_cast<char>('0' + pair / radix);
    }
    if (magnitude >= radix) {
        *--digit = static_cast<char>('0' + magnitude % radix);
        magnitude /= radix;
    }
    *--digit = static_cast<char>('0' + magnitude);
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

void cvt_bin8(uint8_t value, char* out) {
    for (int bit = 7; bit >= 0; --bit) *out++ = (value >> bit) & 1 ? '1' : '0';
    *out = 0;
}

}  // namespace rmkit
