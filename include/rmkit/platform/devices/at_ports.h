// The I/O ports of a PC/AT that the toolkit uses: the refresh toggle in
// system control port B (61h) and the CMOS clock's index and data ports
// (70h, 71h). A port nothing answers reads FFh, as an open bus does; the
// index port is write-only.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/cmos_clock.h>
#include <rmkit/platform/devices/system_control_port_b.h>

namespace rmkit::devices {

inline constexpr uint8_t open_bus = 0xFF;

struct AtPorts {
    CmosClock& cmos;
    SystemControlPortB& port_b;

    uint8_t in(uint16_t port) const;
    void out(uint16_t port, uint8_t value) const;
};

}  // namespace rmkit::devices
