#include <rmkit/platform/sim/run_as_process.h>

#include <stdlib.h>
#include <unistd.h>

#include <new>
#include <string>

#include <rmkit/platform/sim/run_end.h>
#include <rmkit/platform/sim/sim_pc.h>

namespace rmkit::sim {

namespace {

// Never destroyed, so the program's globals can still use it.
alignas(SimPc) unsigned char pc_storage[sizeof(SimPc)];
SimPc* made_pc = nullptr;

// Made before the program's globals (a lower priority runs first), so
// destroyed after all of them, with their output on the machine.
struct OutputAfterGlobals {
    ~OutputAfterGlobals() {
        if (made_pc == nullptr) return;
        const std::string out = made_pc->handle_output(stdout_handle);
        for (size_t done = 0; done < out.size();) {
            const ssize_t written = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
            if (written <= 0) break;
            done += static_cast<size_t>(written);
        }
    }
};
[[gnu::init_priority(101)]] OutputAfterGlobals output_after_globals;

}  // namespace

void run_as_process(void (*entry)(), const SimConfig& config) {
    made_pc = new (pc_storage) SimPc(config);
    platform_install(*made_pc);
    try {
        entry();
    } catch (const detail::RunEnded&) {
        // The program terminated or stalled; the machine recorded which.
    }
    ::exit(made_pc->exit_status().value_or(0));
}

}  // namespace rmkit::sim
