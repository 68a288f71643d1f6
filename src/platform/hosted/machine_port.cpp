#include <rmkit/platform/hosted/machine_port.h>

#include <rmkit/data/data_block.h>

namespace rmkit::hosted {

MachinePort::MachinePort(devices::Clock& clock, uint16_t data_segment)
    : machine_(clock), data_segment_(data_segment) {
    machine_.memory().map_live(data_segment, reinterpret_cast<uint8_t*>(&data_block), sizeof(DataBlock));
}

uint8_t MachinePort::bda_byte(uint16_t offset) { return machine_.bda_byte(shown_page(), offset); }
uint32_t MachinePort::bda_dword(uint16_t offset) { return machine_.bda_dword(shown_page(), offset); }
uint8_t MachinePort::port_in(uint16_t port) { return machine_.port_in(port); }
void MachinePort::port_out(uint16_t port, uint8_t value) { machine_.port_out(port, value); }
void MachinePort::interrupts_off() { machine_.interrupts_off(); }
void MachinePort::interrupts_on() { machine_.interrupts_on(); }

// Text video memory's page on view is the provider's screen, as on a PC:
// what the program drew there reads back, not the memory beneath it.
uint32_t MachinePort::shown_page_begin() const {
    return SegAddr{pc::text_video_segment, pc::text_page_offset(machine_.shown_page())}.linear();
}

uint8_t MachinePort::mem_byte(SegAddr at) {
    if (const std::optional<uint8_t> shown = shown_page().video_byte(at.linear() - shown_page_begin())) return *shown;
    return machine_.memory().read(at);
}

uint16_t MachinePort::data_segment() { return data_segment_; }

// None over the page on view, whose bytes only mem_byte gives.
const uint8_t* MachinePort::memory_span(SegAddr at, uint16_t count) {
    const uint32_t page_begin = shown_page_begin();
    const uint32_t page_end = page_begin + uint32_t{shown_page().rows()} * pc::text_columns * pc::text_cell_bytes;
    if (at.linear() < page_end && at.linear() + count > page_begin) return nullptr;
    return machine_.memory().span(at, count);
}

}  // namespace rmkit::hosted
