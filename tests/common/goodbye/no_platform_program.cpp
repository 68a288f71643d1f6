// Writes with no port installed: as a global's destructor in a test binary
// would, before any simulated run or after one has ended.
#include <rmkit/console/console.h>
#include <rmkit/platform/sim/sim_pc.h>

int main(int argc, char**) {
    if (argc > 1) {
        rmkit::sim::SimPc pc;
        rmkit::sim::run_program(pc, [] { rmkit::con_write_text("in the run\r\n"); });
    }
    rmkit::con_write_text("no machine\r\n");
}
