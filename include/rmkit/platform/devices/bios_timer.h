// The BIOS timer tick count at 0040:006Ch and the midnight flag at 0040:0070h,
// counted the way the BIOS counts IRQ0: one tick per 65,536 cycles of the
// 1,193,182 Hz PIT. The count starts at the clock's ticks since midnight and
// then counts taken interrupts; at 1800B0h it goes back to 0 and sets the
// flag. While interrupts are off no tick is taken; when they come back on,
// the one tick the PIC latched is taken and the rest are lost.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/interval_timer.h>

namespace rmkit::devices {

class BiosTimer {
public:
    static constexpr uint64_t pit_hz = pit::input_hz;
    static constexpr uint64_t cycles_per_tick = pit::full_reload;   // channel 0's reload
    static constexpr uint32_t ticks_per_day = 0x1800B0;

    explicit BiosTimer(Clock& clock);

    uint32_t tick_count();
    uint8_t midnight_flag();
    // INT 1Ah function 01h, as DOS's setting of its time uses it: the count
    // goes on from `ticks` (past a day's, from what is left), the midnight
    // flag cleared.
    void set_count(uint32_t ticks);

    void interrupts_off();
    void interrupts_on();
    bool interrupts_enabled() const { return state_.enabled; }

    // All the timer keeps, as one value, so that a machine can be handed on.
    struct State {
        // Ticks are counted from the midnight before the start, so through the
        // first day the count is exactly the ticks since midnight.
        uint64_t midnight_ns = 0;
        uint64_t last_tick = 0;   // tick index accounted for
        uint32_t count = 0;
        uint8_t midnight_flag = 0;
        bool enabled = true;
    };
    const State& state() const { return state_; }
    void restore(const State& state) { state_ = state; }

    // Whole timer ticks in `ns` nanoseconds.
    static uint64_t ticks_at(uint64_t ns);
    // When the next tick comes, on the clock's time: what a processor halted
    // with interrupts on waits for.
    uint64_t next_tick_ns();

private:
    void take_ticks(uint64_t ticks);
    void catch_up();
    uint64_t tick_index_now();

    Clock& clock_;
    State state_;
};

}  // namespace rmkit::devices
