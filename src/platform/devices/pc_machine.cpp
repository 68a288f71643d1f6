#include <rmkit/platform/devices/pc_machine.h>

#include <rmkit/platform/devices/at_ports.h>
#include <rmkit/platform/devices/bios_data_area.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

PcMachine::PcMachine(Clock& clock) : cmos_(clock), port_b_(clock), timer_(clock) {}

uint8_t PcMachine::port_in(uint16_t port) { return AtPorts{cmos_, port_b_}.in(port); }

void PcMachine::port_out(uint16_t port, uint8_t value) { AtPorts{cmos_, port_b_}.out(port, value); }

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

}  // namespace rmkit::devices
