#include <rmkit/platform/sim/run_end.h>
#include <rmkit/platform/sim/sim_pc.h>

namespace rmkit::sim {

RunResult run_routine(SimPc& pc, const std::function<void()>& routine) {
    platform_install(pc);
    try {
        routine();
    } catch (const detail::RunEnded&) {
        // The program terminated or stalled; the machine recorded which.
    }
    // The run is over: a routine called now has no machine to run on.
    platform_remove(pc);
    return RunResult{pc.exit_status(), pc.stalled()};
}

RunResult run_program(SimPc& pc, void (*entry)()) { return run_routine(pc, entry); }

}  // namespace rmkit::sim
