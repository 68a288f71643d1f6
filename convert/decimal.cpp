#include "convert/decimal.h"

namespace rmkit {

namespace {
constexpr uint32_t radix = 10;

// Digits of `magnitude`, most significant first, then NUL.
template <typename Unsigned>
void unsigned_decimal(Unsigned magnitude, char* out) {
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % radix);
        magnitude = static_cast<Unsigned>(magnitude / radix);
    } while (magnitude != 0);
    while (count > 0) *out++ = reversed[--count];
    *out = 0;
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
