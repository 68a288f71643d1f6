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
    midnight_ns_ = start_ns - start_ns % ns_per_day;
    last_tick_ = ticks_at(start_ns - midnight_ns_);
    take_ticks(last_tick_);
}

uint64_t BiosTimer::next_tick_ns() {
    const unsigned __int128 cycles = static_cast<unsigned __int128>(tick_index_now() + 1) * cycles_per_tick;
    // The first nanosecond at which ticks_at counts that tick.
    return midnight_ns_ + static_cast<uint64_t>((cycles * ns_per_second + pit_hz - 1) / pit_hz);
}

uint64_t BiosTimer::tick_index_now() { return ticks_at(clock_.now_ns() - midnight_ns_); }

void BiosTimer::take_ticks(uint64_t ticks) {
    const uint64_t total = count_ + ticks;
    if (total >= ticks_per_day) midnight_flag_ = 1;
    count_ = static_cast<uint32_t>(total % ticks_per_day);
}

void BiosTimer::catch_up() {
    if (!enabled_) return;
    const uint64_t now_tick = tick_index_now();
    take_ticks(now_tick - last_tick_);
    last_tick_ = now_tick;
}

uint32_t BiosTimer::tick_count() {
    catch_up();
    return count_;
}

void BiosTimer::set_count(uint32_t ticks) {
    catch_up();
    count_ = ticks % ticks_per_day;
    midnight_flag_ = 0;
}

uint8_t BiosTimer::midnight_flag() {
    catch_up();
    return midnight_flag_;
}

void BiosTimer::interrupts_off() {
    catch_up();
    enabled_ = false;
}

void BiosTimer::interrupts_on() {
    if (enabled_) return;
    const uint64_t now_tick = tick_index_now();
    // The PIC holds one request; every other tick of the masked stretch is lost.
    if (now_tick > last_tick_) take_ticks(1);
    last_tick_ = now_tick;
    enabled_ = true;
}

}  // namespace rmkit::devices
