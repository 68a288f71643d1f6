// A device on the I/O port bus. It answers at offsets within the ports it
// was registered at and does not know where those lie: the bus decodes the
// port number, so the same device could sit at any base.
#pragma once

#include <stdint.h>

namespace rmkit::devices {

// What a read finds where nothing drives the data lines.
inline constexpr uint8_t open_bus = 0xFF;

class PortDevice {
public:
    virtual uint8_t in(uint16_t offset) = 0;
    virtual void out(uint16_t offset, uint8_t value) = 0;

protected:
    ~PortDevice() = default;
};

}  // namespace rmkit::devices
