// Local wall time for the device models: the system's real time plus the
// offset of the local time zone at that moment (summer time included).
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/clock.h>

namespace rmkit::host {

class HostClock final : public devices::Clock {
public:
    uint64_t now_ns() override;
};

// The one wall clock of a program.
devices::Clock& host_clock();

// A fixed busy delay, for the pause between port accesses.
void busy_delay_ns(uint64_t delay_ns);

}  // namespace rmkit::host
