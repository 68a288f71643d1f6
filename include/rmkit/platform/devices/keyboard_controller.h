// The 8042 keyboard controller as a program polling it sees it: the data
// port (offset 0) holds the scan code of the last key that reached the key
// queue (0 before any), the status port (offset 4) shows the output buffer
// full while a key waits in the queue and the input buffer always empty, so
// a program never waits to write. Commands and data written are taken and
// have no effect: nothing the toolkit's programs need answers to them.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/key_queue.h>
#include <rmkit/platform/devices/port_device.h>

namespace rmkit::devices {

namespace kbc {
inline constexpr uint8_t status_output_full = 0x01;   // a byte waits at the data port
inline constexpr uint8_t status_input_full = 0x02;    // the controller has not taken a write yet
}  // namespace kbc

class KeyboardController final : public PortDevice {
public:
    static constexpr uint16_t data_offset = 0;
    static constexpr uint16_t status_offset = 4;

    explicit KeyboardController(const KeyQueue& keys) : keys_(keys) {}

    uint8_t in(uint16_t offset) override;
    void out(uint16_t, uint8_t) override {}

private:
    const KeyQueue& keys_;
};

}  // namespace rmkit::devices
