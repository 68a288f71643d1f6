// How DOS loads a .COM: the program segment prefix, the image at 0100h, and
// the zero word the stack starts with.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <string_view>

#include <rmkit/platform/pc_map.h>

namespace rmkit::emu::detail {

using pc::com_start;   // where DOS loads the image
inline constexpr uint16_t start_sp = 0xFFFE;   // a zero word above it: RET reaches PSP:0000
// The segment past the program's memory, as the prefix gives it.
inline constexpr uint16_t first_segment_past_memory = 0xA000;

// The stack pointer DOS starts a program with whose memory ends at
// `end_segment`: the segment's top, or the top of its memory when that is
// smaller.
uint16_t start_sp_of(uint16_t psp_segment, uint16_t end_segment);

// Writes the prefix and the image into the program's segment, which starts
// at `psp` in `megabyte`, with `end_segment` the segment past its memory
// and the zero word at `sp`; as DOS does, the rest of the segment holds
// what the memory held.
void load_program(std::span<uint8_t> megabyte, uint32_t psp, std::basic_string_view<uint8_t> image,
                  const std::string& command_line, uint16_t end_segment, uint16_t sp);

}  // namespace rmkit::emu::detail
