// The 8254 programmable interval timer behind four ports: the counts of its
// three channels (offsets 0-2) and the control word (offset 3, write-only).
// Each channel counts down at 1,193,182 Hz from the reload last written
// (0 stands for 65,536); its count and its output are pure functions of the
// clock it is given and of its gate's changes, so reading them faster or
// slower never changes what they show. Modes 2 and 3 run for ever (3 steps
// by two, twice a reload, as the square wave does; an odd reload counts as
// the even one below it); the other modes count once past zero and wrap
// through FFFFh. Channels 0 and 1 have their gates wired high; channel 2's
// is system control port B's bit 0, low until a program sets it: a low gate
// holds the count in modes 0 and 4, stops modes 2 and 3 with the output
// high (its rise starts them from the reload), and the rise triggers modes
// 1 and 5, which wait for it. The read-back command latches the counts and
// the status bytes of the channels it names; a latched status is read
// before a latched count. BCD counting is not modelled: the BCD bit is kept
// and shown in the status. The BIOS tick and
// the refresh toggle keep their own rates: reloading channel 0 or 1 moves
// neither.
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
inline constexpr uint8_t speaker_channel = 2;     // its gate and output are port 61h's

// The control word: channel (bits 7-6; 11b is the read-back), access
// (bits 5-4; 00b latches the count), mode (bits 3-1), BCD (bit 0).
inline constexpr uint8_t select_shift = 6;
inline constexpr uint8_t read_back_select = 3;
inline constexpr uint8_t access_shift = 4;
inline constexpr uint8_t access_mask = 0x03;
inline constexpr uint8_t mode_shift = 1;
inline constexpr uint8_t mode_mask = 0x07;
inline constexpr uint8_t mode_bits = 0x0F;         // mode and BCD, as a channel keeps them

// The read-back command (select 11b): bits 5 and 4 clear latch the counts
// and the status bytes of the channels whose bits 1-3 are set (channel 0
// in bit 1). A status byte holds the output (bit 7), whether a count is
// still to be loaded (bit 6, the null count), and the access, mode and BCD
// bits of the channel's control word.
inline constexpr uint8_t read_back_no_count = 0x20;
inline constexpr uint8_t read_back_no_status = 0x10;
inline constexpr uint8_t read_back_first_channel_bit = 0x02;
inline constexpr uint8_t status_output = 0x80;
inline constexpr uint8_t status_null_count = 0x40;

enum class Access : uint8_t { latch = 0, low_byte = 1, high_byte = 2, low_then_high = 3 };

// The BIOS's settings: channel 0 (IRQ0) and 2 (speaker) square waves,
// channel 1 (memory refresh) a rate generator. Mode 0 raises its output at
// the end of its count, mode 1 is the one-shot its gate triggers, 4 and 5
// strobes.
inline constexpr uint8_t mode_end_of_count = 0;
inline constexpr uint8_t mode_one_shot = 1;
inline constexpr uint8_t mode_rate = 2;
inline constexpr uint8_t mode_square = 3;
inline constexpr uint8_t mode_strobe = 4;
inline constexpr uint8_t mode_triggered_strobe = 5;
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
    // The channel's output now.
    bool output(uint8_t channel);
    // The channel's gate, as its wiring drives it.
    void set_gate(uint8_t channel, bool high);

    struct Channel {
        uint32_t reload = pit::full_reload;
        uint64_t resumed_cycle = 0;      // the input cycle it last began or went on counting at
        uint64_t counted = 0;            // the cycles it counted before that since its reload
        bool gate = true;
        bool triggered = true;           // modes 1 and 5: a gate's rise started the count
        bool loaded = true;              // a count was written after the control word
        uint8_t mode_bits = pit::mode_square << pit::mode_shift;
        pit::Access access = pit::Access::low_then_high;
        bool latched = false;
        uint16_t latch = 0;
        bool status_latched = false;
        uint8_t status = 0;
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
    uint64_t elapsed(const Channel& channel);
    void write_control(uint8_t value);
    void read_back(uint8_t value);
    void latch_count(uint8_t channel);
    void write_count(Channel& channel, uint8_t value);
    void load(Channel& channel, uint32_t reload);
    uint8_t read_count(uint8_t channel);

    Clock& clock_;
    State state_;
};

}  // namespace rmkit::devices
