// Fixed-width upper-case hexadecimal text, leading zeros included.
#pragma once

#include <stdint.h>

namespace rmkit {

void cvt_hex8(uint8_t value, char* out);     // 2 digits and NUL
void cvt_hex16(uint16_t value, char* out);   // 4 digits and NUL
void cvt_hex32(uint32_t value, char* out);   // 8 digits and NUL

}  // namespace rmkit
