/*
 * Runs each program in this process on a fresh simulated PC, then gathers what a test compares.
 * Keys, redirected input and the command tail are all set before run_program starts, and the PC is
 * read only after it returns, through one shared helper.
 */
#include "dos/sim_reference.h"

#include "pager.h"
#include "examples.h"
#include <rmkit/platform/sim/sim_pc.h>
#include "conformance/conformance.h"

namespace rmkit::dostest {

namespace {
// The conformance program prints its segment, as in "DDDD:0080" dump lines, so a byte comparison
// holds only when both machines use the same one.
sim::SimConfig config_for(uint16_t data_segment) {
    sim::SimConfig config;
    config.data_segment = data_segment;
    return config;
}

// What a DOS run's redirected standard output holds; standard error goes to
// the screen there.
SimRun finish(sim::SimPc& pc, const sim::RunResult& result) {
    // Filled by position, so the order must follow SimRun's members.
    return SimRun{pc.handle_output(stdout_handle), result.exit_status, pc.calls(), pc.screen()};
}
}  // namespace

SimRun sim_pager(uint16_t data_segment, const std::vector<KeyCode>& keys) {
    sim::SimPc pc{config_for(data_segment)};
    for (const KeyCode key : keys) pc.type_when_waited(key);
    const sim::RunResult result = sim::run_program(pc, [] { pager::pager_main(); });
    return finish(pc, result);
}

SimRun sim_conformance(uint16_t data_segment) {
    sim::SimPc pc{config_for(data_segment)};
    pc.redirected_input(conformance_input);
    const sim::RunResult result = sim::run_program(pc, conformance_main);
    return finish(pc, result);
}

SimRun sim_args(const std::string& command_line) {
    sim::SimConfig config;
    config.command_line = command_line;
    sim::SimPc pc{config};
    const sim::RunResult result = sim::run_program(pc, [] { args_main(); });
    return finish(pc, result);
}

SimRun sim_keys(const std::vector<KeyCode>& keys) {
    sim::SimPc pc;
    for (const KeyCode key : keys) pc.type_when_waited(key);
    const sim::RunResult result = sim::run_program(pc, keys_main);
    return finish(pc, result);
}

}  // namespace rmkit::dostest
