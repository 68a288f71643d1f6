// What a service or an interrupt of the guest reaches: its registers and
// memory, the simulated PC it runs in, DOS's state, and the run.
#pragma once

#include <rmkit/platform/sim/sim_pc.h>

#include "platform/emu/dos_state.h"
#include "platform/emu/guest_memory.h"
#include "platform/emu/registers.h"
#include "platform/emu/run_state.h"

namespace rmkit::emu::detail {

struct Guest {
    Registers& registers;
    GuestMemory& memory;
    sim::SimPc& pc;
    DosState& dos;
    RunState& run;
};

}  // namespace rmkit::emu::detail
