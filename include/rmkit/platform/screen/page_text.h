// A text page as text a person or a test reads: one line per row, each
// cell's character as code page 437 shows it, in UTF-8.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include <rmkit/platform/devices/text_screen.h>

namespace rmkit::screen {

// The UTF-8 bytes of one code page 437 character.
std::string utf8_of_cell(uint8_t character);

// Every row of the page, trailing blanks (20h and 00h) dropped, each ended
// by LF: 25 lines for the 80 x 25 page.
std::string page_text(const devices::TextScreen& page);

// How a page text differs from the one expected: the first row and column
// (from 0, as the BIOS counts them) where they part, and both rows; nothing
// when they are the same.
std::optional<std::string> page_difference(const std::string& got, const std::string& wanted);

}  // namespace rmkit::screen
