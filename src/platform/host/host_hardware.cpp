#include "platform/host/host_hardware.h"

#include <rmkit/data/data_block.h>
#include <rmkit/platform/devices/at_ports.h>
#include <rmkit/platform/devices/data_segment.h>

namespace rmkit::host {

HostHardware::HostHardware(devices::Clock& clock) : cmos_(clock), toggle_(clock), timer_(clock) {
    memory_.map_live(devices::default_data_segment, reinterpret_cast<uint8_t*>(&data_block),
                     sizeof(data_block));
}

uint8_t HostHardware::port_in(uint16_t port) { return devices::AtPorts{cmos_, toggle_}.in(port); }

void HostHardware::port_out(uint16_t port, uint8_t value) {
    devices::AtPorts{cmos_, toggle_}.out(port, value);
}

uint16_t processor_flags() {
#if defined(__x86_64__)
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u64());
#elif defined(__i386__)
    return static_cast<uint16_t>(__builtin_ia32_readeflags_u32());
#else
    constexpr uint16_t always_set = 0x0002;
    constexpr uint16_t interrupt_enable = 0x0200;
    return always_set | interrupt_enable;
#endif
}

}  // namespace rmkit::host
