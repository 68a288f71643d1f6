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

}  // namespace rmkit::sim::testing
