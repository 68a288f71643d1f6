#pragma once

#include <stdint.h>

namespace rmkit {

// The NUL-ended text at segment:offset between single quotes. A segment with
// no NUL ends the text after one full pass of 65,536 bytes.
void dbg_print_quoted(uint16_t segment, uint16_t offset);

}  // namespace rmkit
