// The I/O port bus: devices registered each at a range of ports that no
// other device's range overlaps. An access reaches the device whose range
// holds the port, at the port's offset in that range; a port no device
// claims reads FFh, as an open bus does, and takes writes without effect.
// A device whose ports lie apart is attached once per range, each range
// at the offset its first port has in the device.
#pragma once

#include <stdint.h>

#include <vector>

#include <rmkit/platform/devices/port_device.h>

namespace rmkit::devices {

// `count` ports from `first` on.
struct PortRange {
    uint16_t first;
    uint16_t count;
};

class PortBus {
public:
    // Throws std::invalid_argument for an empty range, one past port FFFFh or
    // one that overlaps a range registered before, naming the ports.
    void attach(PortRange range, PortDevice& device, uint16_t first_offset = 0);

    uint8_t in(uint16_t port) const;
    void out(uint16_t port, uint8_t value) const;

private:
    struct Attached {
        uint32_t first;
        uint32_t end;   // one past the last port
        uint16_t first_offset;
        PortDevice* device;

        uint16_t offset_of(uint16_t port) const { return static_cast<uint16_t>(first_offset + (port - first)); }
    };
    const Attached* find(uint16_t port) const;

    std::vector<Attached> devices_;   // by first port
};

}  // namespace rmkit::devices
