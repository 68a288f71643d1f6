// The same programs on the simulated PC, with the data segment a DOSBox run
// showed, for byte-for-byte comparison.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <rmkit/platform/port.h>
#include <rmkit/platform/devices/text_screen.h>
#include <rmkit/platform/sim/call_log.h>

namespace rmkit::dostest {

struct SimRun {
    std::string output;
    std::optional<uint8_t> exit_status;
    std::vector<sim::Call> calls;
    devices::TextScreen screen;
};

// The pager with these keys typed, one per wait.
SimRun sim_pager(uint16_t data_segment, const std::vector<KeyCode>& keys);

// The conformance program with standard input redirected from conformance_input.
SimRun sim_conformance(uint16_t data_segment);

// The args example with this command tail.
SimRun sim_args(const std::string& command_line);

// The keys example with these keys typed, one per wait.
SimRun sim_keys(const std::vector<KeyCode>& keys);

}  // namespace rmkit::dostest
