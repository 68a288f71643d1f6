// The PC hardware the host stands in for: the CMOS clock on ports 70h/71h,
// the refresh toggle on port 61h, the BIOS timer tick count, real-mode
// memory with the toolkit data block live at its segment, and the flags.
// The devices keep time by the clock given, the local wall time in a program.
#pragma once

#include <stdint.h>

#include <rmkit/platform/devices/bios_timer.h>
#include <rmkit/platform/devices/cmos_clock.h>
#include <rmkit/platform/devices/real_mode_memory.h>
#include <rmkit/platform/devices/refresh_toggle.h>
#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit::host {

inline constexpr uint64_t io_pause_ns = 1'000;   // about the time ten short jumps take on an AT

class HostHardware {
public:
    explicit HostHardware(devices::Clock& clock);

    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    devices::BiosTimer& timer() { return timer_; }
    devices::RealModeMemory& memory() { return memory_; }

private:
    devices::CmosClock cmos_;
    devices::RefreshToggle toggle_;
    devices::BiosTimer timer_;
    devices::RealModeMemory memory_;
};

// The processor's flags register on x86; elsewhere a fixed model: only the
// always-set bit 1 and the interrupt flag, as a real-mode program runs.
uint16_t processor_flags();

}  // namespace rmkit::host
