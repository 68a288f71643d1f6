// A clock that moves only when told to, so runs on the simulated PC are
// repeatable to the nanosecond.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/clock.h>

namespace rmkit::devices {

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint64_t start_ns) : now_ns_(start_ns) {}

    void advance(uint64_t ns) { now_ns_ += ns; }
    uint64_t now_ns() override { return now_ns_; }

private:
    uint64_t now_ns_;
};

}  // namespace rmkit::devices
