#include <rmkit/platform/devices/pc_machine.h>

#include <rmkit/platform/devices/bios_data_area.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

// The clock chip's index and data ports lie side by side, as the chip's
// offsets do.
static_assert(pc::cmos_data_port - pc::cmos_index_port == CmosClock::data_offset - CmosClock::index_offset);

PcMachine::PcMachine(Clock& clock) : cmos_(clock), port_b_(clock), timer_(clock) {
    ports_.attach(PortRange{pc::cmos_index_port, CmosClock::port_count}, cmos_);
    ports_.attach(PortRange{pc::system_control_b_port, SystemControlPortB::port_count}, port_b_);
}

uint8_t PcMachine::bda_byte(const TextScreen& shown, uint16_t offset) {
    return BiosDataArea{shown, page_cursors_, timer_, memory_}.byte(offset);
}

uint32_t PcMachine::bda_dword(const TextScreen& shown, uint16_t offset) {
    return BiosDataArea{shown, page_cursors_, timer_, memory_}.dword(offset);
}

bool PcMachine::set_hidden_cursor(uint8_t page, uint8_t row, uint8_t column) {
    if (page == pc::shown_text_page) return false;
    page_cursors_.set(page, row, column);
    return true;
}

void PcMachine::restore(const State& state) {
    cmos_.restore(state.cmos);
    port_b_.restore(state.port_b);
    timer_.restore(state.timer);
    page_cursors_ = state.page_cursors;
}

}  // namespace rmkit::devices
