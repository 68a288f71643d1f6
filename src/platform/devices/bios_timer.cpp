#include <rmkit/platform/devices/bios_timer.h>

namespace rmkit::devices {

uint64_t BiosTimer::ticks_at(uint64_t ns) {
    // ns * 1,193,182 passes 2^64 within a few hours, so widen.
    const unsigned __int128 cycles_times_ns = static_cast<unsigned __int128>(ns) * pit_hz;
    return static_cast<uint64_t>(cycles_times_ns / (cycles_per_tick * ns_per_second));
}

BiosTimer::BiosTimer(Clock& clock) : clock_(clock) {
    // One reading: two could fall on either side of midnight.
    const uint64_t start_ns = clock.now_ns();
    state_.midnight_ns = midnight_before(start_ns);
    state_.last_tick = ticks_at(start_ns - state_.midnight_ns);
    take_ticks(state_.last_tick);
}

uint64_t BiosTimer::next_tick_ns() {
    const unsigned __int128 cycles = static_cast<unsigned __int128>(tick_index_now() + 1) * cycles_per_tick;
    // The first nanosecond at which ticks_at counts that tick.
    return state_.midnight_ns + static_cast<uint64_t>((cycles * ns_per_second + pit_hz - 1) / pit_hz);
}

uint64_t BiosTimer::tick_index_now() { return ticks_at(clock_.now_ns() - state_.midnight_ns); }

void BiosTimer::take_ticks(uint64_t ticks) {
    const uint64_t total = state_.count + ticks;
    if (total >= ticks_per_day) state_.midnight_flag = 1;
    state_.count = static_cast<uint32_t>(total % ticks_per_day);
}

void BiosTimer::catch_up() {
    if (!state_.enabled) return;
    const uint64_t now_tick = tick_index_now();
    take_ticks(now_tick - state_.last_tick);
    state_.last_tick = now_tick;
}

uint32_t BiosTimer::tick_count() {
    catch_up();
    return state_.count;
}

void BiosTimer::set_count(uint32_t ticks) {
    catch_up();
    state_.count = ticks % ticks_per_day;
    state_.midnight_flag = 0;
}

uint8_t BiosTimer::midnight_flag() {
    catch_up();
    return state_.midnight_flag;
}

void BiosTimer::interrupts_off() {
    catch_up();
    state_.enabled = false;
}

void BiosTimer::interrupts_on() {
    if (state_.enabled) return;
    const uint64_t now_tick = tick_index_now();
    // The PIC holds one request; every other tick of the masked stretch is lost.
    if (now_tick > state_.last_tick) take_ticks(1);
    state_.last_tick = now_tick;
    state_.enabled = true;
}

}  // namespace rmkit::devices
