// Real-mode addresses: where segment:offset lies, and the sizes the
// emulator's memory is laid out in.
#pragma once

#include <stdint.h>

namespace rmkit::emu::detail {

constexpr uint32_t linear_of(uint16_t segment, uint32_t offset) {
    return (uint32_t{segment} << 4) + offset;
}

inline constexpr uint32_t page_bytes = 0x1000;
inline constexpr uint32_t segment_bytes = 0x10000;
inline constexpr uint32_t megabyte = 0x100000;
// FFFF:FFFF reaches this far with the A20 line on, as the emulator has it.
inline constexpr uint32_t memory_end = megabyte + segment_bytes;

// [begin, end) of linear addresses.
struct LinearRange {
    uint32_t begin;
    uint32_t end;
};

}  // namespace rmkit::emu::detail
