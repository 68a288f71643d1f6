// The time source of the device models: local wall time in nanoseconds since
// 1970-01-01 00:00 local time. The host feeds it real time plus the zone
// offset; the simulated PC a virtual clock it advances per platform call.
#pragma once

#include <stdint.h>

namespace rmkit::devices {

inline constexpr uint64_t ns_per_us = 1'000;
inline constexpr uint64_t ns_per_ms = 1'000'000;
inline constexpr uint64_t ns_per_second = 1'000'000'000;
inline constexpr uint64_t seconds_per_day = 86'400;
inline constexpr uint64_t ns_per_day = seconds_per_day * ns_per_second;

// The local midnight that began the day holding `ns`.
constexpr uint64_t midnight_before(uint64_t ns) { return ns - ns % ns_per_day; }

class Clock {
public:
    virtual uint64_t now_ns() = 0;

protected:
    ~Clock() = default;
};

}  // namespace rmkit::devices
