// Cursor and screen of an 80 x 25 text page through the BIOS video services.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit {

void scr_set_cursor(uint8_t row, uint8_t column);   // page 0, unchecked
uint8_t scr_cursor_row();                            // page 0, from the BIOS data area
uint8_t scr_cursor_column();
void scr_clear();   // rows 0-24, columns 0-79 blanked grey on black; cursor to 0,0
// The cell at row, column of page 0 written straight into video memory, the
// cursor left where it is; nothing off the 80 x 25 page.
void scr_put_cell(uint8_t row, uint8_t column, TextCell cell);

}  // namespace rmkit
