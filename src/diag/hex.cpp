#include <rmkit/diag/hex.h>

#include <rmkit/data/data_block.h>

namespace rmkit {

namespace {
// `digits` hexadecimal digits of `value`, most significant first, then NUL.
void hex_text(uint32_t value, char* out, int digits) {
    out[digits] = 0;
    // Unrolled where the build optimises for speed, the digits are
    // independent look-ups with no loop to count; a loop where it optimises
    // for size, as the DOS build does.
#ifndef __OPTIMIZE_SIZE__
#pragma GCC unroll 8
#endif
    for (int position = digits - 1; position >= 0; --position) {
        out[position] = data_block.hex_digits[value & 0xF];
        value >>= 4;
    }
}
}  // namespace

void cvt_hex8(uint8_t value, char* out) { hex_text(value, out, hex8_digits); }
void cvt_hex16(uint16_t value, char* out) { hex_text(value, out, hex16_digits); }
void cvt_hex32(uint32_t value, char* out) { hex_text(value, out, hex32_digits); }

}  // namespace rmkit
