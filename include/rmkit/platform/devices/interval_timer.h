// The 8254 programmable interval timer behind four ports: the counts of its
// three channels (offsets 0-2) and the control word (offset 3, write-only).
// Each channel counts down at 1,193,182 Hz from the reload last written
// (0 stands for 65,536); its count is a pure function of the clock it is
// given, so reading it faster or slower never changes what it shows.
// Modes 2 and 3 run for ever (3 steps by two, twice a reload, as the square
// wave does; an odd reload counts as the even one below it); the other modes
// count once past zero and wrap through FFFFh. The gates are taken as high:
// channel 0's and 1's are wired so, channel 2's (port 61h bit 0) is not
// followed and the channel counts free. BCD counting and the read-back
// command are not modelled: the BCD bit is kept, a read-back does nothing.
// The BIOS tick and the refresh toggle keep their own rates: reloading
// channel 0 or 1 moves neither.
#pragma once

#include <stdint.h>

#include <array>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/port_device.h>

namespace rmkit::devices {

namespace pit {
inline constexpr uint64_t input_hz = 1'193'182;
inline constexpr uint32_t full_reload = 65'536;    // what a reload of 0 counts
inline constexpr uint16_t refresh_reload = 18;     // channel 1, as the BIOS sets it
inline constexpr uint8_t channel_count = 3;

// The control word: channel (bits 7-6; 11b is the read-back), access
// (bits 5-4; 00b latches the count), mode (bits 3-1), BCD (bit 0).
inline constexpr uint8_t select_shift = 6;
inline constexpr uint8_t read_back_select = 3;
inline constexpr uint8_t access_shift = 4;
inline constexpr uint8_t access_mask = 0x03;
inline constexpr uint8_t mode_shift = 1;
inline constexpr uint8_t mode_mask = 0x07;
inline constexpr uint8_t mode_bits = 0x0F;         // mode and BCD, as a channel keeps them

enum class Access : uint8_t { latch = 0, low_byte = 1, high_byte = 2, low_then_high = 3 };

// The BIOS's settings: channel 0 (IRQ0) and 2 (speaker) square waves,
// channel 1 (memory refresh) a rate generator.
inline constexpr uint8_t mode_rate = 2;
inline constexpr uint8_t mode_square = 3;
}  // namespace pit

class IntervalTimer final : public PortDevice {
public:
    static constexpr uint16_t control_offset = 3;
    static constexpr uint16_t port_count = 4;

    // Counts from the midnight before the clock's start, so that channel 0
    // reaches zero just as the BIOS's tick count goes up.
    explicit IntervalTimer(Clock& clock);

    uint8_t in(uint16_t offset) override;   // the control word reads as an open bus
    void out(uint16_t offset, uint8_t value) override;

    // The count a latch would take now.
    uint16_t count(uint8_t channel);

    struct Channel {
        uint32_t reload = pit::full_reload;
        uint64_t loaded_cycle = 0;       // the input cycle the reload took effect at
        uint8_t mode_bits = pit::mode_square << pit::mode_shift;
        pit::Access access = pit::Access::low_then_high;
        bool latched = false;
        uint16_t latch = 0;
        bool read_high_next = false;     // low-then-high: the low byte has been read
        bool write_high_next = false;    // low-then-high: the low byte has been written
        uint8_t low_written = 0;
    };
    // All the timer keeps, as one value, so that a machine can be handed on.
    struct State {
        uint64_t midnight_ns = 0;
        std::array<Channel, pit::channel_count> channels{};
    };
    const State& state() const { return state_; }
    void restore(const State& state) { state_ = state; }

private:
    uint64_t cycle_now();
    void write_control(uint8_t value);
    void write_count(Channel& channel, uint8_t value);
    void load(Channel& channel, uint32_t reload);
    uint8_t read_count(uint8_t channel);

    Clock& clock_;
    State state_;
};

}  // namespace rmkit::devices
