// The 80 x 25 text page as drawn on the terminal. A TextScreen follows what
// the terminal shows, so the BIOS data area can tell where the cursor stands:
// when standard output is the terminal, everything written passes through its
// teletype. Cursor moves and window blanking are drawn with standard
// sequences (CUP, SGR) into the output buffer given, so they keep their order
// with the text around them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include <rmkit/platform/devices/text_screen.h>
#include "platform/host/output_buffer.h"

namespace rmkit::host {

// How the terminal is drawn on: with cursor and colour sequences, or, where
// it has none (TERM=dumb), as a teletype prints: a move to another row
// starts a new line, a move along the row writes blanks up to the column (a
// CR first when it goes left), and a blanked window draws nothing.
enum class Drawing : bool { sequences, teletype };

// TERM=dumb: the terminal cannot move its cursor.
Drawing drawing_for(const char* term);

class TerminalScreen {
public:
    // `out` is standard output's buffer when that is the terminal, a buffer on
    // the keyboard terminal otherwise (flushed after each drawing), or null
    // when there is no terminal to draw on.
    TerminalScreen(OutputBuffer* out, bool shares_output, Drawing drawing = Drawing::sequences)
        : out_(out), shares_output_(shares_output), drawing_(drawing) {}

    void track(const uint8_t* bytes, size_t count);

    WriteOutcome set_cursor(uint8_t row, uint8_t column);

    // The BIOS scroll: `lines` rows up, 0 blanking the window; the window is
    // drawn again from the page as it now stands.
    WriteOutcome window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window);

    // A cell written into video memory, drawn where it lies; one off the
    // page is video memory the terminal does not show.
    WriteOutcome set_cell(uint8_t row, uint8_t column, TextCell cell);

    const devices::TextScreen& page() const { return page_; }

private:
    void paint_row(std::string& drawing, uint8_t row, uint8_t left, uint8_t right) const;
    std::string back_to_cursor() const;
    WriteOutcome emit(const std::string& drawing);

    OutputBuffer* out_;
    bool shares_output_;
    Drawing drawing_;
    devices::TextScreen page_;
};

// What a teletype prints to go from one place of the page to another.
std::string teletype_move(uint8_t from_row, uint8_t from_column, uint8_t row, uint8_t column);

// CUP for a 0-based row and column.
std::string cursor_sequence(uint8_t row, uint8_t column);

// SGR for a PC text attribute; 07h is the terminal's default colours.
std::string attribute_sequence(uint8_t attribute);

}  // namespace rmkit::host
