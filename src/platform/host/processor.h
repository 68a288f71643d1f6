// The processor the host stands in for: its flags word and the time a
// pause between two slow port accesses takes. The devices are the machine
// model's (devices::PcMachine), on the clock HostPort is given.
#pragma once

#include <stdint.h>

namespace rmkit::host {

inline constexpr uint64_t io_pause_ns = 1'000;   // about the time ten short jumps take on an AT

// The processor's flags register on x86; elsewhere a fixed model: only the
// always-set bit 1 and the interrupt flag, as a real-mode program runs.
uint16_t processor_flags();

}  // namespace rmkit::host
