/*
 * Writes eight binary digits and a NUL: 5 gives 00000101.
 */
#include <rmkit/convert/binary.h>

namespace rmkit {

void cvt_bin8(uint8_t value, char* out) {
    for (int bit = 7; bit >= 0; --bit) *out++ = (value >> bit) & 1 ? '1' : '0';
    *out = 0;
}

}  // namespace rmkit
