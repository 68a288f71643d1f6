// A whole program on the simulated PC, as a process of its own: its
// globals are destroyed with the machine still installed, as DOS destroys
// them before the program ends, and their output lands where the rest of it
// does.
#pragma once

#include <rmkit/platform/sim/sim_config.h>

namespace rmkit::sim {

// Runs `entry` on a simulated PC made from `config` that lives until the
// process ends. When the program has ended (its entry returned, terminate, or
// a stall) the process exits with the program's status, 0 after a return;
// the globals' destructors then run on the same machine. Last of all, the
// bytes of the PC's standard output go to the host's standard output.
[[noreturn]] void run_as_process(void (*entry)(), const SimConfig& config = {});

}  // namespace rmkit::sim
