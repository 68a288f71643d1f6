#include "platform/emu/limits.h"

namespace rmkit::emu::detail {

std::optional<std::string> limit_passed(uint64_t instructions, sim::SimPc& pc, const ComOptions& options) {
    if (instructions > options.instruction_limit) return "ran past its limit of instructions";
    if (pc.now_ns() - pc.config().start_ns > pc.config().run_limit_ns)
        return "ran past its limit of virtual time";
    if (pc.calls().size() > options.call_limit)
        return "ran past its limit of " + std::to_string(options.call_limit) + " calls";
    if (pc.output().size() > options.output_limit)
        return "ran past its limit of " + std::to_string(options.output_limit) + " bytes of output";
    return std::nullopt;
}

}  // namespace rmkit::emu::detail
