/*
 * Reads system clocks as nanosecond counts: real time, shifted to local, for the devices, and
 * monotonic time for the busy delay.
 */
#include "platform/host/host_clock.h"

#include <time.h>

namespace rmkit::host {

namespace {
uint64_t to_ns(const timespec& at) {
    return static_cast<uint64_t>(at.tv_sec) * devices::ns_per_second +
           static_cast<uint64_t>(at.tv_nsec);
}
}  // namespace

uint64_t HostClock::now_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // At UTC+1 this adds 3600 seconds, east being positive.
    now.tv_sec += local.tm_gmtoff;
    return to_ns(now);
}

devices::Clock& host_clock() {
    static HostClock clock;
    return clock;
}

void busy_delay_ns(uint64_t delay_ns) {
    // Spins rather than sleeps: a sleep would last far longer than asked.
    timespec now{};
    // Monotonic, so setting the system time cannot stretch or cut the delay.
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t until = to_ns(now) + delay_ns;
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while (to_ns(now) < until);
}

}  // namespace rmkit::host
