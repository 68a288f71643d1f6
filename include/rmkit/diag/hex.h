// Fixed-width upper-case hexadecimal text, leading zeros included.
#pragma once

#include <stdint.h>

namespace rmkit {

// The digits each writes before its NUL.
inline constexpr uint8_t hex8_digits = 2;
inline constexpr uint8_t hex16_digits = 4;
inline constexpr uint8_t hex32_digits = 8;

void cvt_hex8(uint8_t value, char* out);     // 2 digits and NUL
void cvt_hex16(uint16_t value, char* out);   // 4 digits and NUL
void cvt_hex32(uint32_t value, char* out);   // 8 digits and NUL

}  // namespace rmkit
