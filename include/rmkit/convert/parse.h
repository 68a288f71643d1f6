// Decimal number text to a value.
#pragma once

#include <stdint.h>

namespace rmkit {

// The signed decimal number at the start of `text`: blanks, tabs and plus
// signs skipped, one minus, digits in wrapping 32-bit arithmetic. Never fails.
int32_t cvt_parse_int(const char* text);

}  // namespace rmkit
