// A run in a process of its own, so that nothing the engine does (a crash,
// an abort, memory running away, its own messages on standard error) reaches
// the caller: a failure of the engine becomes a fault of the run with one
// line naming where the program was.
#pragma once

#include <stdint.h>

#include <functional>

#include <rmkit/platform/emu/com_run.h>

#include "platform/emu/run_wire.h"

namespace rmkit::emu::detail {

// Where a contained run stands, as the child process shows it to its parent.
struct Progress {
    uint16_t cs;
    uint32_t linear;   // of the block of code running
};

// The progress a run in this process shows, or null outside a contained run.
Progress* shown_progress();

// Runs `run` in a child process and gives its result. A std::invalid_argument
// or other std::exception it throws is thrown here again as one of the same
// kind with the same text; `psp_segment` names where a failed run stood when
// it had not yet run any code.
ContainedRun contained(const std::function<ContainedRun()>& run, uint16_t psp_segment);

}  // namespace rmkit::emu::detail
