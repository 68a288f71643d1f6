/*
 * Routes byte-wide port accesses to port B or the CMOS clock by port number; the CMOS index port
 * is write-only here, other reads give open_bus and other writes are dropped.
 */
#include <rmkit/platform/devices/at_ports.h>

#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

uint8_t AtPorts::in(uint16_t port) const {
    switch (port) {
    case pc::system_control_b_port: return port_b.read();
    case pc::cmos_data_port: return cmos.read_data();
    default: return open_bus;
    }
}

void AtPorts::out(uint16_t port, uint8_t value) const {
    switch (port) {
    case pc::system_control_b_port: port_b.write(value); break;
    case pc::cmos_index_port: cmos.write_index(value); break;
    case pc::cmos_data_port: cmos.write_data(value); break;
    default: break;
    }
}

}  // namespace rmkit::devices
