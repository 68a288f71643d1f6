// Decimal number text and letter case.
#pragma once

#include <stdint.h>

namespace rmkit {

// The signed decimal number at the start of `text`: blanks, tabs and plus
// signs skipped, one minus, digits in wrapping 32-bit arithmetic. Never fails.
int32_t cvt_parse_int(const char* text);

void cvt_lower(char* text);   // A-Z to a-z in place
void cvt_upper(char* text);   // a-z to A-Z in place

}  // namespace rmkit
