/*
 * Keeps a text page in memory and turns cursor moves, window blanking and single cell writes into
 * bytes for an output buffer. The page is changed before anything is drawn, so it stays current
 * even with no buffer to draw into. On a teletype only cursor moves give output. Text written by
 * other means has to go through track, or the next move starts from the wrong place.
 */
#include "platform/host/terminal_screen.h"

#include <algorithm>
#include <string_view>

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::host {

namespace {

constexpr uint8_t colour_mask = 0x07;
constexpr uint8_t bright_bit = 0x08;
constexpr unsigned background_shift = 4;

// PC colour numbers (blue 1, red 4) to ANSI ones (red 1, blue 4).
constexpr char ansi_colour[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

Drawing drawing_for(const char* term) {
    const bool dumb = term != nullptr && std::string_view(term) == "dumb";
    return dumb ? Drawing::teletype : Drawing::sequences;
}

std::string teletype_move(uint8_t from_row, uint8_t from_column, uint8_t row, uint8_t column) {
    std::string drawing;
    uint8_t at = from_column;
    if (row != from_row || column < from_column) {
        // One CR LF stands for any change of row, up or down: from row 5, column 10 to row 7,
        // column 2 gives CR LF and two blanks.
        drawing = row != from_row ? "\r\n" : "\r";
        at = 0;
    }
    drawing.append(static_cast<size_t>(column - at), ' ');
    return drawing;
}

// CUP counts from 1, so row 4, column 9 gives ESC[5;10H.
std::string cursor_sequence(uint8_t row, uint8_t column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string attribute_sequence(uint8_t attribute) {
    if (attribute == pc::normal_text_attribute) return "\x1b[0m";
    // The leading 0 clears bold left by an earlier cell, which nothing else here turns off.
    // Attribute 1Fh gives ESC[0;1;37;44m; bit 7 is masked away.
    std::string sequence = "\x1b[0;";
    if (attribute & bright_bit) sequence += "1;";
    sequence += '3';
    sequence += ansi_colour[attribute & colour_mask];
    sequence += ";4";
    sequence += ansi_colour[(attribute >> background_shift) & colour_mask];
    return sequence + "m";
}

void TerminalScreen::track(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) page_.put(bytes[i]);
}

WriteOutcome TerminalScreen::set_cursor(uint8_t row, uint8_t column) {
    // Read before the page moves, because the teletype move is worked out from the old place.
    const uint8_t from_row = page_.cursor_row();
    const uint8_t from_column = page_.cursor_column();
    page_.set_cursor(row, column);
    if (drawing_ == Drawing::teletype) return emit(teletype_move(from_row, from_column, row, column));
    return emit(cursor_sequence(row, column));
}

void TerminalScreen::paint_row(std::string& drawing, uint8_t row, uint8_t left,
                               uint8_t right) const {
    drawing += cursor_sequence(row, left);
    // No attribute equals -1, so the first cell sets its colours; later cells do so only on a
    // change.
    int shown_attribute = -1;
    for (int column = left; column <= right; ++column) {
        const devices::Cell cell = page_.cell(row, static_cast<uint8_t>(column));
        if (cell.attribute != shown_attribute) {
            drawing += attribute_sequence(cell.attribute);
            shown_attribute = cell.attribute;
        }
        // Control and non-ASCII cells are drawn blank.
        const bool shown = cell.character >= ascii::first_printable && cell.character <= ascii::last_printable;
        drawing += shown ? static_cast<char>(cell.character) : ' ';
    }
}

WriteOutcome TerminalScreen::window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    page_.window_blank(lines, attribute, window);
    if (drawing_ == Drawing::teletype) return WriteOutcome::done;
    // Cut to the page, so an oversized window paints only cells that exist.
    const int last_row = std::min<int>(window.bottom, page_.rows() - 1);
    const int last_column = std::min<int>(window.right, devices::TextScreen::columns - 1);
    std::string drawing;
    for (int row = window.top; row <= last_row && window.left <= last_column; ++row) {
        paint_row(drawing, static_cast<uint8_t>(row), window.left, static_cast<uint8_t>(last_column));
    }
    return emit(drawing + back_to_cursor());
}

WriteOutcome TerminalScreen::set_cell(uint8_t row, uint8_t column, TextCell cell) {
    if (row >= page_.rows() || column >= devices::TextScreen::columns) return WriteOutcome::done;
    page_.set_cell(row, column, cell);
    if (drawing_ == Drawing::teletype) return WriteOutcome::done;
    std::string drawing;
    paint_row(drawing, row, column, column);
    return emit(drawing + back_to_cursor());
}

// Video memory and the BIOS scroll leave the cursor where it was.
std::string TerminalScreen::back_to_cursor() const {
    // The colours are reset too, or text that follows would take those of the last painted cell.
    return attribute_sequence(pc::normal_text_attribute) + cursor_sequence(page_.cursor_row(), page_.cursor_column());
}

WriteOutcome TerminalScreen::emit(const std::string& drawing) {
    if (out_ == nullptr) return WriteOutcome::done;
    const auto* bytes = reinterpret_cast<const uint8_t*>(drawing.data());
    const WriteOutcome outcome = out_->append(bytes, drawing.size());
    // In a shared buffer the drawing stays queued in order with the program's text; a buffer of
    // its own is flushed at once, unless the pipe is closed.
    if (shares_output_ || outcome == WriteOutcome::closed_pipe) return outcome;
    return out_->flush();
}

}  // namespace rmkit::host
