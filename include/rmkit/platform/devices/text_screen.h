// An 80-column colour text page of character/attribute cells with the BIOS
// teletype output and scroll-window operations.
#pragma once

#include <stdint.h>

#include <optional>
#include <vector>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit::devices {

using Cell = TextCell;

class TextScreen {
public:
    static constexpr uint8_t columns = pc::text_columns;
    static constexpr uint8_t blank_character = 0x20;
    static constexpr Cell blank_cell{blank_character, pc::normal_text_attribute};

    explicit TextScreen(uint8_t rows = 25);

    // Teletype output: CR, LF, BS and BEL act; any other byte is shown at the
    // cursor, which moves on, wraps after column 79 and scrolls the page at
    // the last row. A cursor placed off the page shows nothing but still moves.
    void put(uint8_t byte);

    // Kept as given, unchecked, like the cursor bytes of the BIOS data area.
    void set_cursor(uint8_t row, uint8_t column);

    // INT 10h function 01h: the cursor's first and last scan line (CH, CL);
    // bit 5 of the first hides it.
    void set_cursor_shape(uint8_t start, uint8_t end);

    // A cell written as video memory or INT 10h functions 09h/0Ah write it;
    // one off the page is not written.
    void set_cell(uint8_t row, uint8_t column, Cell cell);

    // The BIOS scroll: moves the window's rows up by `lines`, blanking the
    // rows that open at its bottom with `attribute`; 0 lines, or as many as
    // the window has, blanks it. Clipped to the page.
    void window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window);

    Cell cell(uint8_t row, uint8_t column) const;   // must lie on the page
    // The byte text video memory holds `offset` bytes into this page when it
    // is the page on view: an even offset the cell's character, an odd one
    // its attribute; none past the page's cells.
    std::optional<uint8_t> video_byte(uint32_t offset) const;
    // The same byte written; one past the cells is not written.
    void set_video_byte(uint32_t offset, uint8_t byte);
    uint8_t cursor_row() const { return cursor_row_; }
    uint8_t cursor_column() const { return cursor_column_; }
    uint8_t rows() const { return rows_; }
    uint8_t cursor_start() const { return cursor_start_ & cursor_line_mask; }
    uint8_t cursor_end() const { return cursor_end_ & cursor_line_mask; }
    bool cursor_shown() const { return (cursor_start_ & cursor_hidden) == 0; }
    uint16_t cursor_shape() const { return static_cast<uint16_t>(cursor_start_ << 8 | cursor_end_); }

    static constexpr uint8_t cursor_hidden = 0x20;
    static constexpr uint8_t default_cursor_start = 0x06;   // the colour adapter's underline
    static constexpr uint8_t default_cursor_end = 0x07;
    static constexpr uint8_t cursor_line_mask = 0x1F;

private:
    Cell& at(uint8_t row, uint8_t column);
    void line_feed();

    uint8_t rows_;
    std::vector<Cell> cells_;
    uint8_t cursor_row_ = 0;
    uint8_t cursor_column_ = 0;
    uint8_t cursor_start_ = default_cursor_start;
    uint8_t cursor_end_ = default_cursor_end;
};

}  // namespace rmkit::devices
