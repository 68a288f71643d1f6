// The DOS services (INT 21h) the DOS runtime and provider call, function
// number in AH, and the way their byte arguments pair up in one register.
#pragma once

#include <stdint.h>

namespace rmkit::dos {

inline constexpr uint8_t dos_char_out = 0x02;
inline constexpr uint8_t dos_set_vector = 0x25;   // AL = interrupt, DS:DX = handler
inline constexpr uint8_t dos_get_vector = 0x35;   // AL = interrupt; ES:BX = handler
inline constexpr uint8_t dos_handle_read = 0x3F;
inline constexpr uint8_t dos_handle_write = 0x40;
inline constexpr uint8_t dos_terminate = 0x4C;    // AL = exit status

// AH = function and AL = argument, DH = row and DL = column, and so on.
constexpr uint16_t word_of(uint8_t high, uint8_t low = 0) {
    return static_cast<uint16_t>((high << 8) | low);
}

}  // namespace rmkit::dos
