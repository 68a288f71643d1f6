#include <rmkit/console/screen.h>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
constexpr uint8_t blank_whole_window = 0;
// Rows and columns count from 0, so the cleared window is 25 by 80.
constexpr uint8_t last_row = 24;
constexpr uint8_t last_column = 79;
}  // namespace

void scr_set_cursor(uint8_t row, uint8_t column) {
    platform().cursor_set(pc::shown_text_page, row, column);
}

uint8_t scr_cursor_row() { return platform().bda_byte(pc::bda_cursor_row); }

uint8_t scr_cursor_column() { return platform().bda_byte(pc::bda_cursor_column); }

void scr_put_cell(uint8_t row, uint8_t column, TextCell cell) {
    if (row > last_row || column > last_column) return;
    platform().video_cell_set(row, column, cell);
}

void scr_clear() {
    platform().window_blank(blank_whole_window, pc::normal_text_attribute,
                            ScreenWindow{.top = 0, .left = 0, .bottom = last_row, .right = last_column});
    scr_set_cursor(0, 0);
}

}  // namespace rmkit
