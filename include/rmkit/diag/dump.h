// Memory dump: lines of sixteen bytes with the segmented address, the bytes in
// hexadecimal and the same bytes as characters.
#pragma once

#include <stdint.h>

namespace rmkit {

// `lines` lines from segment:offset; offsets wrap inside the segment.
void dbg_dump(uint16_t segment, uint16_t offset, uint16_t lines);

}  // namespace rmkit
