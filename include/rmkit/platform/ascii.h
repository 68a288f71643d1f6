// The control characters of the PC's character set that DOS, the BIOS
// teletype and a terminal give a meaning of their own, and the bounds of
// 7-bit ASCII.
#pragma once

#include <stdint.h>

namespace rmkit::ascii {

inline constexpr uint8_t ctrl_c = 0x03;
inline constexpr uint8_t bell = 0x07;
inline constexpr uint8_t backspace = 0x08;
inline constexpr uint8_t tab = 0x09;
inline constexpr uint8_t line_feed = 0x0A;
inline constexpr uint8_t carriage_return = 0x0D;
inline constexpr uint8_t escape = 0x1B;
inline constexpr uint8_t first_printable = 0x20;   // the blank
inline constexpr uint8_t last_printable = 0x7E;
inline constexpr uint8_t del = 0x7F;
inline constexpr uint8_t end = 0x80;               // the first byte past 7-bit ASCII

}  // namespace rmkit::ascii
