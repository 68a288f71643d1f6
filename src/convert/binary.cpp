#include <rmkit/convert/binary.h>

namespace rmkit {

// The top bit shifted out each digit: byte operations, no shift by a count.
void cvt_bin8(uint8_t value, char* out) {
    for (char* const end = out + 8; out != end; ++out) {
        *out = static_cast<char>('0' + (value >> 7));
        value = static_cast<uint8_t>(value << 1);
    }
    *out = 0;
}

}  // namespace rmkit
