// How DOS loads a .COM: the program segment prefix, the image at 0100h, and
// the zero word the stack starts with.
#pragma once

#include <stdint.h>

#include <span>
#include <string>
#include <string_view>

namespace rmkit::emu::detail {

inline constexpr uint16_t com_start = 0x100;   // where DOS loads the image
inline constexpr uint16_t start_sp = 0xFFFE;   // a zero word above it: RET reaches PSP:0000
// The segment past the program's memory, as the prefix gives it.
inline constexpr uint16_t first_segment_past_memory = 0xA000;

// Writes the prefix and the image into the program's segment, which starts
// at `psp` in `megabyte`; as DOS does, the rest of the segment holds what
// the memory held.
void load_program(std::span<uint8_t> megabyte, uint32_t psp, std::basic_string_view<uint8_t> image,
                  const std::string& command_line);

}  // namespace rmkit::emu::detail
