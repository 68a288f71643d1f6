// The limits a run ends at, so that no program runs or grows without end.
#pragma once

#include <optional>
#include <string>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "platform/emu/dos_state.h"
#include "platform/emu/run_state.h"

namespace rmkit::emu::detail {

// Which limit the run has passed, as the start of its line ("ran past its
// limit of instructions"), or nothing.
std::optional<std::string> limit_passed(const RunState& run, const DosState& dos, sim::SimPc& pc,
                                        const ComOptions& options);

}  // namespace rmkit::emu::detail
