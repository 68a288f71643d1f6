#include <rmkit/diag/hex.h>

#include <rmkit/data/data_block.h>

namespace rmkit {

namespace {
constexpr int bits_per_digit = 4;
constexpr int bits_per_byte = 8;
constexpr uint32_t digit_mask = 0xF;
constexpr uint32_t byte_mask = 0xFF;

// Where the build optimises for size, cvt_hex16 is called rather than
// inlined: its four look-ups in a row are the fewer instructions, and the
// dump's two calls a line take fewer bytes than two copies of them.
#ifdef __OPTIMIZE_SIZE__
#define CALLED [[gnu::noinline]]
#else
#define CALLED
#endif

// The two digits of a byte, with no NUL: two look-ups, the high digit with no
// mask.
inline void byte_digits(uint32_t byte, char* out) {
    out[0] = data_block.hex_digits[byte >> bits_per_digit];
    out[1] = data_block.hex_digits[byte & digit_mask];
}

// `digits` hexadecimal digits of `value`, most significant first, then NUL,
// a byte at a time. Unrolled where the build optimises for speed; where it
// optimises for size the compiler unrolls the fixed widths itself, and a
// routine that serves several widths keeps the loop.
void hex_text(uint32_t value, char* out, int digits) {
    out[digits] = 0;
#ifndef __OPTIMIZE_SIZE__
#pragma GCC unroll 4
#endif
    for (int position = digits - 2; position >= 0; position -= 2) {
        byte_digits(value & byte_mask, out + position);
        value >>= bits_per_byte;
    }
}
}  // namespace

void cvt_hex8(uint8_t value, char* out) { hex_text(value, out, hex8_digits); }
CALLED void cvt_hex16(uint16_t value, char* out) { hex_text(value, out, hex16_digits); }
void cvt_hex32(uint32_t value, char* out) { hex_text(value, out, hex32_digits); }

}  // namespace rmkit
