/*
 * Turns a text page into a picture of colour indexes, one byte a pixel, row by row from the top
 * left. draw_page paints the cells first, from the font's bitmaps and the cells' attributes, then
 * lays the cursor over them, so the cursor hides what it covers. The indexes refer to
 * text_colours, which holds each colour as 0xRRGGBB.
 */
#include <rmkit/platform/screen/page_picture.h>

namespace rmkit::screen {

namespace {

// The line-drawing characters whose eighth pixel column the VGA repeats in
// its ninth, so their lines join across cells.
constexpr uint8_t first_joined = 0xC0;
constexpr uint8_t last_joined = 0xDF;

constexpr uint8_t foreground_of(uint8_t attribute) { return attribute & 0x0F; }
// Bit 7 is dropped, so a background is one of the first eight colours: 0x1F and 0x9F both give
// colour 1.
constexpr uint8_t background_of(uint8_t attribute) { return (attribute >> 4) & 0x07; }

// The BIOS takes a cursor shape of scan lines 0-7 as the colour adapter's
// 8-line cell and the VGA stretches it over its 16 lines.
constexpr int shape_line(uint8_t line, uint8_t shape_end, bool start) {
    // The end line decides for both ends: 6-7 becomes 13-14, while 13-14 already counts in 16
    // lines and stays.
    if (shape_end >= 8) return line;
    return start ? line * 2 + 1 : line * 2;
}
static_assert(shape_line(6, 7, true) == 13 && shape_line(7, 7, false) == 14);

}  // namespace

const std::array<uint32_t, 16> text_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

Picture draw_page(const devices::TextScreen& page, const PcFont& font) {
    Picture picture;
    picture.width = devices::TextScreen::columns * cell_columns;
    picture.height = page.rows() * glyph_rows;
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0);
    auto pixel = [&](int x, int y) -> uint8_t& {
        return picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
    };
    for (uint8_t row = 0; row < page.rows(); ++row) {
        for (uint8_t column = 0; column < devices::TextScreen::columns; ++column) {
            const devices::Cell cell = page.cell(row, column);
            const Glyph& glyph = font.glyphs[cell.character];
            const bool joined = cell.character >= first_joined && cell.character <= last_joined;
            for (int y = 0; y < glyph_rows; ++y) {
                const uint8_t bits = glyph[static_cast<size_t>(y)];
                for (int x = 0; x < cell_columns; ++x) {
                    // Bit 7 is the leftmost pixel. Past the glyph's own columns a joined character
                    // repeats bit 0 and the others show background.
                    const bool on = x < glyph_columns ? (bits >> (7 - x) & 1) != 0 : joined && (bits & 1) != 0;
                    pixel(column * cell_columns + x, row * glyph_rows + y) =
                        on ? foreground_of(cell.attribute) : background_of(cell.attribute);
                }
            }
        }
    }
    const uint8_t row = page.cursor_row();
    const uint8_t column = page.cursor_column();
    // The position is checked before the cell is read, so a cursor off the page draws nothing.
    if (page.cursor_shown() && row < page.rows() && column < devices::TextScreen::columns) {
        const uint8_t colour = foreground_of(page.cell(row, column).attribute);
        const int first = shape_line(page.cursor_start(), page.cursor_end(), true);
        const int last = shape_line(page.cursor_end(), page.cursor_end(), false);
        // A start line after the end line draws nothing, and an end past the cell is cut at its
        // last line.
        for (int y = first; y <= last && y < glyph_rows; ++y)
            for (int x = 0; x < cell_columns; ++x) pixel(column * cell_columns + x, row * glyph_rows + y) = colour;
    }
    return picture;
}

}  // namespace rmkit::screen
