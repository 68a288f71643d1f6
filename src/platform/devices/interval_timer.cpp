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

constexpr IntervalTimer::Channel channel_set(uint32_t reload, uint8_t mode) {
    IntervalTimer::Channel channel;
    channel.reload = reload;
    channel.mode_bits = static_cast<uint8_t>(mode << pit::mode_shift);
    return channel;
}

// The count `elapsed` input cycles after `reload` took effect in `mode`.
constexpr uint16_t count_after(uint32_t reload, uint8_t mode, uint64_t elapsed) {
    if (mode == pit::mode_rate) return static_cast<uint16_t>(reload - elapsed % reload);
    if (mode == pit::mode_square) {
        const uint32_t even = reload > 2 ? reload & ~uint32_t{1} : 2;
        return static_cast<uint16_t>(even - 2 * (elapsed % (even / 2)));
    }
    return static_cast<uint16_t>(reload + wrap - elapsed % wrap);
}

static_assert(count_after(pit::full_reload, pit::mode_square, 0) == 0);
static_assert(count_after(pit::full_reload, pit::mode_square, 1) == 0xFFFE);
static_assert(count_after(10, pit::mode_square, 5) == 10);   // the second half begins
static_assert(count_after(18, pit::mode_rate, 17) == 1);
static_assert(count_after(18, pit::mode_rate, 18) == 18);
static_assert(count_after(3, 0, 4) == 0xFFFF);

}  // namespace

IntervalTimer::IntervalTimer(Clock& clock) : clock_(clock) {
    state_.midnight_ns = midnight_before(clock.now_ns());
    state_.channels = {channel_set(pit::full_reload, pit::mode_square),
                       channel_set(pit::refresh_reload, pit::mode_rate),
                       channel_set(pit::full_reload, pit::mode_square)};
}

uint64_t IntervalTimer::cycle_now() {
    // ns * 1,193,182 passes 2^64 within a few hours, so widen.
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(clock_.now_ns() - state_.midnight_ns) * pit::input_hz;
    return static_cast<uint64_t>(scaled / ns_per_second);
}

uint16_t IntervalTimer::count(uint8_t channel) {
    const Channel& chosen = state_.channels.at(channel);
    return count_after(chosen.reload, mode_of(chosen.mode_bits), cycle_now() - chosen.loaded_cycle);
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
    if (selected == pit::read_back_select) return;
    Channel& channel = state_.channels[selected];
    const auto access = static_cast<pit::Access>((value >> pit::access_shift) & pit::access_mask);
    if (access == pit::Access::latch) {
        // A second latch before the first is read keeps the first.
        if (!channel.latched) channel.latch = count(selected);
        channel.latched = true;
        return;
    }
    channel.access = access;
    channel.mode_bits = value & pit::mode_bits;
    channel.latched = false;
    channel.read_high_next = false;
    channel.write_high_next = false;
}

void IntervalTimer::load(Channel& channel, uint32_t reload) {
    channel.reload = reload == 0 ? pit::full_reload : reload;
    channel.loaded_cycle = cycle_now();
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
