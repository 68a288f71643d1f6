// Local times for the tests, in the nanoseconds the device clocks count.
#pragma once

#include <stdint.h>

#include <chrono>

namespace rmkit::testing {

inline uint64_t local_ns(int year, unsigned month, unsigned day, int hour, int minute, int second,
                         uint64_t extra_ns = 0) {
    using namespace std::chrono;
    const auto at = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
                    hours{hour} + minutes{minute} + seconds{second};
    return static_cast<uint64_t>(duration_cast<nanoseconds>(at.time_since_epoch()).count()) + extra_ns;
}

// The first nanosecond after midnight of BIOS timer tick `tick`: the tick
// count of 1,193,182 / 65,536 Hz steps there.
inline uint64_t tick_edge_ns(uint64_t tick) {
    constexpr uint64_t pit_hz = 1'193'182;
    constexpr uint64_t cycles_per_tick = 65'536;
    constexpr uint64_t ns_per_second = 1'000'000'000;
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(tick) * cycles_per_tick * ns_per_second;
    return static_cast<uint64_t>((scaled + pit_hz - 1) / pit_hz);
}

}  // namespace rmkit::testing
