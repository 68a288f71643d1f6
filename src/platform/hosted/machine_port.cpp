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
uint8_t MachinePort::mem_byte(SegAddr at) { return machine_.memory().read(at); }
uint16_t MachinePort::data_segment() { return data_segment_; }

const uint8_t* MachinePort::memory_span(SegAddr at, uint16_t count) {
    return machine_.memory().span(at, count);
}

}  // namespace rmkit::hosted
