#include <rmkit/diag/hex.h>

#include <rmkit/data/data_block.h>

namespace rmkit {

namespace {
// The two digits of a byte, most significant first.
void put_pair(uint8_t value, char* out) {
    out[0] = data_block.hex_digits[value >> 4];
    out[1] = data_block.hex_digits[value & 0xF];
}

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

// A byte and a word digit by digit, with no loop also where the build
// optimises for size: a look-up for each digit takes fewer instructions than
// a loop's counting, for a few bytes more. A word's low byte is a byte's
// text.
void cvt_hex8(uint8_t value, char* out) {
    put_pair(value, out);
    out[hex8_digits] = 0;
}
void cvt_hex16(uint16_t value, char* out) {
    out[0] = data_block.hex_digits[value >> 12];
    out[1] = data_block.hex_digits[(value >> 8) & 0xF];
    cvt_hex8(static_cast<uint8_t>(value), out + hex8_digits);
}
void cvt_hex32(uint32_t value, char* out) { hex_text(value, out, hex32_digits); }

}  // namespace rmkit
