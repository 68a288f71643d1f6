// Binary text of a byte.
#pragma once

#include <stdint.h>

namespace rmkit {

void cvt_bin8(uint8_t value, char* out);   // 8 digits, most significant first, and NUL: 9 bytes

}  // namespace rmkit
