// Signed decimal text.
#pragma once

#include <stdint.h>

namespace rmkit {

void cvt_dec8(int8_t value, char* out);     // at most "-128" and NUL, 5 bytes
void cvt_dec16(int16_t value, char* out);   // at most "-32768" and NUL, 7 bytes
void cvt_dec32(int32_t value, char* out);   // at most "-2147483648" and NUL, 12 bytes

}  // namespace rmkit
