// The sizes the emulator's memory is laid out in; where segment:offset lies
// is SegAddr's.
#pragma once

#include <stdint.h>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit::emu::detail {

using pc::megabyte;
using pc::segment_bytes;

inline constexpr uint32_t page_bytes = 0x1000;
// FFFF:FFFF reaches this far with the A20 line on, as the emulator has it.
inline constexpr uint32_t memory_end = megabyte + segment_bytes;

// [begin, end) of linear addresses.
struct LinearRange {
    uint32_t begin;
    uint32_t end;
};

}  // namespace rmkit::emu::detail
