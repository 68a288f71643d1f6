// A text page drawn as the VGA shows it in mode 3: 80 x 25 cells of 9 x 16
// pixels (720 x 400) in the 16 text colours, with the PC's own 8 x 16 font
// and the cursor; written to and read from PNG files.
#pragma once

#include <stdint.h>

#include <array>
#include <filesystem>
#include <vector>

#include <rmkit/platform/devices/text_screen.h>

namespace rmkit::screen {

inline constexpr int glyph_rows = 16;
inline constexpr int glyph_columns = 8;
inline constexpr int cell_columns = 9;   // the VGA's ninth pixel column

using Glyph = std::array<uint8_t, glyph_rows>;   // one byte a row, bit 7 leftmost

struct PcFont {
    std::array<Glyph, 256> glyphs;   // by code page 437 byte
};

// The VGA fonts of Debian's console-setup-linux that hold, between them, a
// glyph for every code page 437 character, in the order they are searched.
std::vector<std::filesystem::path> console_setup_fonts();

// The font made of the first glyph each code page 437 character has in
// these PSF1 fonts of 8 x 16 glyphs, found through their Unicode tables.
// Throws std::runtime_error naming a file that cannot be read or is no
// such font, or the first character none of them draws.
PcFont load_pc_font(const std::vector<std::filesystem::path>& files = console_setup_fonts());

// RGB values of the 16 text colours, by attribute nibble.
extern const std::array<uint32_t, 16> text_colours;

// Pixels as indexes into text_colours, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool operator==(const Picture&) const = default;
};

// The page with its cursor (an underline in the cell's foreground colour,
// unless the cursor is off the page or hidden). Blinking is shown as not
// blinking: attribute bit 7 is left out.
Picture draw_page(const devices::TextScreen& page, const PcFont& font);

// Throw std::runtime_error saying why a file cannot be written or read as
// a picture of the 16 colours.
void write_png(const Picture& picture, const std::filesystem::path& path);
Picture read_png(const std::filesystem::path& path);

}  // namespace rmkit::screen
