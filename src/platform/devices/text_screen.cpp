#include <rmkit/platform/devices/text_screen.h>

#include <algorithm>
#include <cassert>

#include <rmkit/platform/ascii.h>

namespace rmkit::devices {

TextScreen::TextScreen(uint8_t rows) : rows_(rows), cells_(size_t{rows} * columns, blank_cell) {}

Cell& TextScreen::at(uint8_t row, uint8_t column) {
    assert(row < rows_ && column < columns);
    return cells_[size_t{row} * columns + column];
}

Cell TextScreen::cell(uint8_t row, uint8_t column) const {
    assert(row < rows_ && column < columns);
    return cells_[size_t{row} * columns + column];
}

std::optional<uint8_t> TextScreen::video_byte(uint32_t offset) const {
    const uint32_t cell_index = offset / pc::text_cell_bytes;
    if (cell_index >= cells_.size()) return std::nullopt;
    const Cell cell = cells_[cell_index];
    return offset % pc::text_cell_bytes ? cell.attribute : cell.character;
}

void TextScreen::set_video_byte(uint32_t offset, uint8_t byte) {
    const uint32_t cell_index = offset / pc::text_cell_bytes;
    if (cell_index >= cells_.size()) return;
    Cell& cell = cells_[cell_index];
    (offset % pc::text_cell_bytes ? cell.attribute : cell.character) = byte;
}

// Positions are not checked here; put() draws nothing while the cursor is off the grid.
void TextScreen::set_cursor(uint8_t row, uint8_t column) {
    cursor_row_ = row;
    cursor_column_ = column;
}

void TextScreen::set_cursor_shape(uint8_t start, uint8_t end) {
    cursor_start_ = start;
    cursor_end_ = end;
}

void TextScreen::set_cell(uint8_t row, uint8_t column, Cell cell) {
    if (row < rows_ && column < columns) at(row, column) = cell;
}

void TextScreen::line_feed() {
    if (cursor_row_ + 1 < rows_) {
        ++cursor_row_;
        return;
    }
    const uint8_t last_row = static_cast<uint8_t>(rows_ - 1);
    window_blank(1, pc::normal_text_attribute, ScreenWindow{.top = 0, .left = 0, .bottom = last_row, .right = columns - 1});
    cursor_row_ = last_row;
}

void TextScreen::put(uint8_t byte) {
    switch (byte) {
    case ascii::carriage_return:
        cursor_column_ = 0;
        return;
    case ascii::line_feed:
        line_feed();
        return;
    case ascii::backspace:
        if (cursor_column_ > 0) --cursor_column_;
        return;
    case ascii::bell:
        return;
    default:
        break;
    }
    // Teletype output keeps the cell's attribute and replaces its character.
    if (cursor_row_ < rows_ && cursor_column_ < columns) at(cursor_row_, cursor_column_).character = byte;
    ++cursor_column_;
    if (cursor_column_ >= columns) {
        cursor_column_ = 0;
        line_feed();
    }
}

void TextScreen::window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    // The window is clipped to the grid, and one that starts beyond it changes nothing.
    const int last_row = std::min<int>(window.bottom, rows_ - 1);
    const int last_column = std::min<int>(window.right, columns - 1);
    if (window.top > last_row || window.left > last_column) return;
    const int height = last_row - window.top + 1;
    // Zero lines, or at least the window's height, blanks it all. For rows 5 to 9 and 2 lines,
    // rows 5 to 7 take rows 7 to 9, and rows 8 and 9 become blank.
    const int shift = (lines == 0 || lines >= height) ? height : lines;
    // Going downwards reads each source row before it is overwritten.
    for (int row = window.top; row <= last_row; ++row) {
        const int source = row + shift;
        for (int column = window.left; column <= last_column; ++column) {
            Cell& target = at(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
            target = source <= last_row
                         ? at(static_cast<uint8_t>(source), static_cast<uint8_t>(column))
                         : Cell{blank_character, attribute};
        }
    }
}

}  // namespace rmkit::devices
