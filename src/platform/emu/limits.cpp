/*
 * Compares the run's counters with its limits in a fixed order and names the first one passed; the
 * check_limits hook asks at each instruction and adds the place to the text.
 */
#include "platform/emu/limits.h"

#include <algorithm>

namespace rmkit::emu::detail {

std::optional<std::string> limit_passed(const RunState& run, const DosState& dos, sim::SimPc& pc,
                                        const ComOptions& options) {
    // The tests are strict, so a run may reach a limit exactly: with a limit of 1000, a count of
    // 1001 is the first to end it.
    if (run.instructions() > options.instruction_limit) return "ran past its limit of instructions";
    // Time counts from the configured start, and the smaller of the PC's and the options' limits
    // holds.
    if (pc.now_ns() - pc.config().start_ns > std::min(pc.config().run_limit_ns, options.time_limit_ns))
        return "ran past its limit of virtual time";
    if (run.translations() > options.translation_limit)
        return "ran past its limit of " + std::to_string(options.translation_limit) +
               " translations of its code (code that rewrites itself)";
    if (pc.calls().size() > options.call_limit)
        return "ran past its limit of " + std::to_string(options.call_limit) + " calls";
    if (pc.output().size() + dos.written_elsewhere() > options.output_limit)
        return "ran past its limit of " + std::to_string(options.output_limit) + " bytes of output";
    if (dos.bytes_read() > options.input_limit)
        return "ran past its limit of " + std::to_string(options.input_limit) + " bytes of input";
    return std::nullopt;
}

}  // namespace rmkit::emu::detail
