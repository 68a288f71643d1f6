// Unicorn 2.0 aborts the process when it translates some invalid encodings
// (a far CALL or JMP through a register, FF /3 and FF /5 with a register
// operand) instead of raising INT 6. While `run` is under way, that abort
// returns here instead; the engine is left as it stands and never used again.
#pragma once

#include <functional>
#include <optional>

#include <unicorn/unicorn.h>

namespace rmkit::emu::detail {

// The result of `run`, or nothing when the engine aborted.
std::optional<uc_err> unless_aborted(const std::function<uc_err()>& run);

}  // namespace rmkit::emu::detail
