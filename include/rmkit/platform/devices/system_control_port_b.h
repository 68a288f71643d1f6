// System control port B (61h), a port of its own: the speaker and
// parity-check control bits a program writes, bit 0 of which is the interval
// timer's channel 2 gate; bit 4, the memory-refresh toggle, which on an AT
// changes level with each refresh request (PIT channel 1, count 18): a pure
// function of the clock, so polling it faster or slower never changes when
// it flips; and bit 5, channel 2's output.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/interval_timer.h>
#include <rmkit/platform/devices/port_device.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

class SystemControlPortB final : public PortDevice {
public:
    static constexpr uint16_t port_count = 1;
    static constexpr uint64_t refresh_level_ns = pit::refresh_reload * ns_per_second / pit::input_hz;
    static constexpr uint8_t control_bits = 0x0F;   // speaker gate/data, parity checks

    SystemControlPortB(Clock& clock, IntervalTimer& timer) : clock_(clock), timer_(timer) {}

    uint8_t in(uint16_t offset) override;
    void out(uint16_t offset, uint8_t value) override;   // keeps the writable control bits

    // A stopped refresh toggle holds the level it had when it stopped.
    void set_refresh_running(bool running);

    // All the port keeps, as one value, so that a machine can be handed on.
    struct State {
        bool refresh_running = true;
        bool held_level = false;
        uint8_t control = 0;
    };
    const State& state() const { return state_; }
    void restore(const State& state) { state_ = state; }

private:
    bool refresh_level_now();

    Clock& clock_;
    IntervalTimer& timer_;
    State state_;
};

// The level the project's timings are stated with.
static_assert(SystemControlPortB::refresh_level_ns == 15'085);

}  // namespace rmkit::devices
