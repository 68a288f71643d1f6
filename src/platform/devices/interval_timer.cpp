#include <rmkit/platform/devices/interval_timer.h>

namespace rmkit::devices {

namespace {

constexpr uint32_t wrap = 0x10000;   // a count register holds 16 bits

constexpr uint8_t byte_low(uint16_t value) { return static_cast<uint8_t>(value); }
constexpr uint8_t byte_high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

// Modes 6 and 7 are 2 and 3 with a bit the chip ignores.
constexpr uint8_t mode_of(uint8_t mode_bits) {
    const uint8_t mode = (mode_bits >> pit::mode_shift) & pit::mode_mask;
    return mode >= 6 ? static_cast<uint8_t>(mode - 4) : mode;
}

constexpr IntervalTimer::Channel channel_set(uint32_t reload, uint8_t mode, bool gate) {
    IntervalTimer::Channel channel;
    channel.reload = reload;
    channel.mode_bits = static_cast<uint8_t>(mode << pit::mode_shift);
    channel.gate = gate;
    return channel;
}

// Modes 1 and 5 count from a rise of the gate; the others while it is high.
constexpr bool gate_triggers(uint8_t mode) { return mode == pit::mode_one_shot || mode == pit::mode_triggered_strobe; }
// The rate generator and the square wave stop while the gate is low, their
// output high, and start again from the reload when it rises.
constexpr bool gate_restarts(uint8_t mode) { return mode == pit::mode_rate || mode == pit::mode_square; }

// The square wave's period: an odd reload counts as the even one below it.
constexpr uint32_t square_period(uint32_t reload) { return reload > 2 ? reload & ~uint32_t{1} : 2; }

// The count `elapsed` input cycles after `reload` took effect in `mode`.
constexpr uint16_t count_after(uint32_t reload, uint8_t mode, uint64_t elapsed) {
    if (mode == pit::mode_rate) return static_cast<uint16_t>(reload - elapsed % reload);
    if (mode == pit::mode_square) {
        const uint32_t even = square_period(reload);
        return static_cast<uint16_t>(even - 2 * (elapsed % (even / 2)));
    }
    return static_cast<uint16_t>(reload + wrap - elapsed % wrap);
}

// The output `elapsed` counted cycles after `reload` took effect in `mode`:
// mode 0 rises at the end of the count and stays high; mode 1 is low from
// its trigger to the end of the count; mode 2 is low for the one cycle its
// count is 1; mode 3 is high for the first half of each period; modes 4 and
// 5 are low for the one cycle at the end of the count.
constexpr bool output_after(uint32_t reload, uint8_t mode, uint64_t elapsed) {
    switch (mode) {
    case pit::mode_end_of_count:
    case pit::mode_one_shot: return elapsed >= reload;
    case pit::mode_rate: return elapsed % reload != reload - 1;
    case pit::mode_square: return elapsed % square_period(reload) < square_period(reload) / 2;
    default: return elapsed != reload;
    }
}

static_assert(!output_after(100, pit::mode_end_of_count, 99) && output_after(100, pit::mode_end_of_count, 100));
static_assert(output_after(18, pit::mode_rate, 16) && !output_after(18, pit::mode_rate, 17));
static_assert(output_after(10, pit::mode_square, 4) && !output_after(10, pit::mode_square, 5));
static_assert(!output_after(7, pit::mode_strobe, 7) && output_after(7, pit::mode_strobe, 8));

static_assert(count_after(pit::full_reload, pit::mode_square, 0) == 0);
static_assert(count_after(pit::full_reload, pit::mode_square, 1) == 0xFFFE);
static_assert(count_after(10, pit::mode_square, 5) == 10);   // the second half begins
static_assert(count_after(18, pit::mode_rate, 17) == 1);
static_assert(count_after(18, pit::mode_rate, 18) == 18);
static_assert(count_after(3, 0, 4) == 0xFFFF);

}  // namespace

IntervalTimer::IntervalTimer(Clock& clock) : clock_(clock) {
    state_.midnight_ns = midnight_before(clock.now_ns());
    state_.channels = {channel_set(pit::full_reload, pit::mode_square, true),
                       channel_set(pit::refresh_reload, pit::mode_rate, true),
                       channel_set(pit::full_reload, pit::mode_square, false)};
}

uint64_t IntervalTimer::cycle_now() {
    // ns * 1,193,182 passes 2^64 within a few hours, so widen.
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(clock_.now_ns() - state_.midnight_ns) * pit::input_hz;
    return static_cast<uint64_t>(scaled / ns_per_second);
}

uint64_t IntervalTimer::elapsed(const Channel& channel) {
    const bool running = gate_triggers(mode_of(channel.mode_bits)) ? channel.triggered : channel.gate;
    return channel.counted + (running ? cycle_now() - channel.resumed_cycle : 0);
}

uint16_t IntervalTimer::count(uint8_t channel) {
    const Channel& chosen = state_.channels.at(channel);
    return count_after(chosen.reload, mode_of(chosen.mode_bits), elapsed(chosen));
}

bool IntervalTimer::output(uint8_t channel) {
    const Channel& chosen = state_.channels.at(channel);
    const uint8_t mode = mode_of(chosen.mode_bits);
    // Mode 0 is low from its control word on; the others high until they count.
    if (!chosen.loaded) return mode != pit::mode_end_of_count;
    if (gate_triggers(mode) && !chosen.triggered) return true;
    if (gate_restarts(mode) && !chosen.gate) return true;
    return output_after(chosen.reload, mode, elapsed(chosen));
}

void IntervalTimer::set_gate(uint8_t channel, bool high) {
    Channel& chosen = state_.channels.at(channel);
    if (chosen.gate == high) return;
    const uint8_t mode = mode_of(chosen.mode_bits);
    const uint64_t now = cycle_now();
    chosen.gate = high;
    if (!high) {
        // A fall holds the count of the modes that count while it is high.
        if (!gate_triggers(mode)) chosen.counted += now - chosen.resumed_cycle;
        return;
    }
    // A rise starts these and the triggered modes from the reload, and lets
    // modes 0 and 4 count on.
    if (gate_restarts(mode) || gate_triggers(mode)) {
        chosen.counted = 0;
        chosen.triggered = true;
    }
    chosen.resumed_cycle = now;
}

uint8_t IntervalTimer::in(uint16_t offset) {
    return offset < pit::channel_count ? read_count(static_cast<uint8_t>(offset)) : open_bus;
}

void IntervalTimer::out(uint16_t offset, uint8_t value) {
    if (offset == control_offset) {
        write_control(value);
    } else if (offset < pit::channel_count) {
        write_count(state_.channels[offset], value);
    }
}

void IntervalTimer::write_control(uint8_t value) {
    const uint8_t selected = value >> pit::select_shift;
    if (selected == pit::read_back_select) {
        read_back(value);
        return;
    }
    Channel& channel = state_.channels[selected];
    const auto access = static_cast<pit::Access>((value >> pit::access_shift) & pit::access_mask);
    if (access == pit::Access::latch) {
        latch_count(selected);
        return;
    }
    channel.access = access;
    channel.mode_bits = value & pit::mode_bits;
    channel.loaded = false;
    channel.latched = false;
    channel.status_latched = false;
    channel.read_high_next = false;
    channel.write_high_next = false;
}

void IntervalTimer::latch_count(uint8_t selected) {
    Channel& channel = state_.channels[selected];
    // A second latch before the first is read keeps the first.
    if (!channel.latched) channel.latch = count(selected);
    channel.latched = true;
}

void IntervalTimer::read_back(uint8_t value) {
    for (uint8_t selected = 0; selected < pit::channel_count; ++selected) {
        if ((value & (pit::read_back_first_channel_bit << selected)) == 0) continue;
        if ((value & pit::read_back_no_count) == 0) latch_count(selected);
        Channel& channel = state_.channels[selected];
        // As with the count, a status latched and not yet read is kept.
        if ((value & pit::read_back_no_status) == 0 && !channel.status_latched) {
            channel.status = static_cast<uint8_t>((output(selected) ? pit::status_output : 0) |
                                                  (channel.loaded ? 0 : pit::status_null_count) |
                                                  static_cast<uint8_t>(channel.access) << pit::access_shift |
                                                  channel.mode_bits);
            channel.status_latched = true;
        }
    }
}

void IntervalTimer::load(Channel& channel, uint32_t reload) {
    channel.reload = reload == 0 ? pit::full_reload : reload;
    channel.resumed_cycle = cycle_now();
    channel.counted = 0;
    channel.loaded = true;
    // Modes 1 and 5 wait for their gate to rise.
    channel.triggered = !gate_triggers(mode_of(channel.mode_bits));
}

void IntervalTimer::write_count(Channel& channel, uint8_t value) {
    switch (channel.access) {
    case pit::Access::low_byte:
        load(channel, value);
        break;
    case pit::Access::high_byte:
        load(channel, uint32_t{value} << 8);
        break;
    case pit::Access::low_then_high:
        if (channel.write_high_next) {
            load(channel, channel.low_written | uint32_t{value} << 8);
        } else {
            channel.low_written = value;
        }
        channel.write_high_next = !channel.write_high_next;
        break;
    case pit::Access::latch:
        break;
    }
}

uint8_t IntervalTimer::read_count(uint8_t selected) {
    Channel& channel = state_.channels[selected];
    if (channel.status_latched) {
        channel.status_latched = false;
        return channel.status;
    }
    const uint16_t value = channel.latched ? channel.latch : count(selected);
    bool high = channel.access == pit::Access::high_byte;
    if (channel.access == pit::Access::low_then_high) {
        high = channel.read_high_next;
        channel.read_high_next = !channel.read_high_next;
    }
    // A latch holds until its last byte is read.
    if (channel.access != pit::Access::low_then_high || high) channel.latched = false;
    return high ? byte_high(value) : byte_low(value);
}

}  // namespace rmkit::devices
