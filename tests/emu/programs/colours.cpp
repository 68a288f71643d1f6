/*
 * Lays one row of coloured cells from left to right through put, which moves the caller's column
 * on after each cell.
 */
#include "colours.h"

#include <rmkit/rmkit.h>

namespace {

constexpr uint8_t colour_row = 2;
constexpr uint8_t full_block = 0xDB;
constexpr uint8_t yellow_on_blue = 0x1E;

void put(uint8_t& column, uint8_t character, unsigned attribute) {
    rmkit::scr_put_cell(colour_row, column++, rmkit::TextCell{character, static_cast<uint8_t>(attribute)});
}

}  // namespace

void colours_main() {
    rmkit::scr_clear();
    rmkit::con_write_text("Colours in video memory\r\n");
    uint8_t column = 0;
    for (unsigned foreground = 0; foreground < 16; ++foreground) put(column, full_block, foreground);
    // The background starts at bit 4 of the attribute, so 7 gives 70h and bit 7 stays clear.
    for (unsigned background = 0; background < 8; ++background) put(column, ' ', background << 4);
    // Column 24 stays blank, after 16 and 8 cells; the word takes 25 to 29.
    ++column;
    for (const char* letter = "rmkit"; *letter != 0; ++letter)
        put(column, static_cast<uint8_t>(*letter), yellow_on_blue);
    // Below the page: video memory the screen does not show, not written.
    rmkit::scr_put_cell(25, 0, rmkit::TextCell{'x', yellow_on_blue});
}
