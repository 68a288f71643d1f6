/*
 * Joins the emulated devices into one PC: the constructor attaches them to ports_, and BIOS data
 * area reads go through a view built for each call. Text pages are kept in two places: the shown
 * page in the caller's TextScreen, the hidden ones as cells in memory_ with cursors in
 * page_cursors_. show_page moves contents between the two, so the caller must pass the screen that
 * belongs to page_cursors_.shown().
 */
#include <rmkit/platform/devices/pc_machine.h>

#include <rmkit/platform/devices/bios_data_area.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

// The clock chip's index and data ports lie side by side, as the chip's
// offsets do.
static_assert(pc::cmos_data_port - pc::cmos_index_port == CmosClock::data_offset - CmosClock::index_offset);
static_assert(pc::timer_control_port - pc::timer_channel_0_port == IntervalTimer::control_offset);
static_assert(pc::keyboard_status_port - pc::keyboard_data_port ==
              KeyboardController::status_offset - KeyboardController::data_offset);

PcMachine::PcMachine(Clock& clock)
    : cmos_(clock), interval_timer_(clock), port_b_(clock, interval_timer_), timer_(clock) {
    ports_.attach(PortRange{pc::timer_channel_0_port, IntervalTimer::port_count}, interval_timer_);
    ports_.attach(PortRange{pc::cmos_index_port, CmosClock::port_count}, cmos_);
    ports_.attach(PortRange{pc::system_control_b_port, SystemControlPortB::port_count}, port_b_);
    // The keyboard is attached one port at a time, as port B at 61h lies between its data port 60h
    // and its status port 64h.
    ports_.attach(PortRange{pc::keyboard_data_port, 1}, keyboard_, KeyboardController::data_offset);
    ports_.attach(PortRange{pc::keyboard_status_port, 1}, keyboard_, KeyboardController::status_offset);
}

uint8_t PcMachine::bda_byte(const TextScreen& shown, uint16_t offset) {
    return BiosDataArea{shown, page_cursors_, timer_, memory_}.byte(offset);
}

uint32_t PcMachine::bda_dword(const TextScreen& shown, uint16_t offset) {
    return BiosDataArea{shown, page_cursors_, timer_, memory_}.dword(offset);
}

bool PcMachine::set_hidden_cursor(uint8_t page, uint8_t row, uint8_t column) {
    // The shown page's cursor belongs to the caller's screen, so false tells the caller that
    // nothing was set here.
    if (page == page_cursors_.shown()) return false;
    page_cursors_.set(page, row, column);
    return true;
}

namespace {

SegAddr cell_address(uint8_t page, uint8_t row, uint8_t column) {
    // Cells run row by row: row 2, column 5 is cell 2 * columns + 5. The character comes first and
    // its attribute in the next byte.
    const unsigned cell = unsigned{row} * TextScreen::columns + column;
    return SegAddr{pc::text_video_segment, static_cast<uint16_t>(pc::text_page_offset(page) + cell * pc::text_cell_bytes)};
}

SegAddr attribute_of(SegAddr cell) { return SegAddr{cell.segment, static_cast<uint16_t>(cell.offset + 1)}; }

}  // namespace

TextScreen PcMachine::hidden_page(uint8_t page, uint8_t rows) const {
    TextScreen screen(rows);
    for (uint8_t row = 0; row < rows; ++row) {
        for (uint8_t column = 0; column < TextScreen::columns; ++column) {
            const SegAddr at = cell_address(page, row, column);
            screen.set_cell(row, column, Cell{memory_.read(at), memory_.read(attribute_of(at))});
        }
    }
    screen.set_cursor(page_cursors_.row(page), page_cursors_.column(page));
    return screen;
}

void PcMachine::keep_page(uint8_t page, const TextScreen& screen) {
    for (uint8_t row = 0; row < screen.rows(); ++row) {
        for (uint8_t column = 0; column < TextScreen::columns; ++column) {
            const SegAddr at = cell_address(page, row, column);
            const Cell cell = screen.cell(row, column);
            memory_.write(at, cell.character);
            memory_.write(attribute_of(at), cell.attribute);
        }
    }
    page_cursors_.set(page, screen.cursor_row(), screen.cursor_column());
}

void PcMachine::show_page(TextScreen& shown, uint8_t page) {
    if (page == page_cursors_.shown()) return;
    // The outgoing page must be saved before shown is overwritten, and page_cursors_.show comes
    // last because this line needs the old number. hidden_page builds a new TextScreen without the
    // cursor shape, so the shape is carried across by hand.
    keep_page(page_cursors_.shown(), shown);
    const uint16_t shape = shown.cursor_shape();
    shown = hidden_page(page, shown.rows());
    shown.set_cursor_shape(static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape));
    page_cursors_.show(page);
}

void PcMachine::reset_pages(TextScreen& shown, bool keep_contents) {
    // Once this switch is done, the pages the loop writes are all hidden ones, which live in
    // memory. With keep_contents their cells stay and only their cursors go home.
    show_page(shown, pc::shown_text_page);
    const TextScreen blank(shown.rows());
    for (uint8_t page = 0; page < pc::text_pages; ++page) {
        if (page == pc::shown_text_page) continue;
        if (keep_contents) {
            page_cursors_.set(page, 0, 0);
        } else {
            keep_page(page, blank);
        }
    }
}

void PcMachine::restore(const State& state) {
    cmos_.restore(state.cmos);
    port_b_.restore(state.port_b);
    interval_timer_.restore(state.interval_timer);
    timer_.restore(state.timer);
    page_cursors_ = state.page_cursors;
}

}  // namespace rmkit::devices
