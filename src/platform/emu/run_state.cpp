#include "platform/emu/run_state.h"

#include <stdio.h>

#include "platform/emu/address.h"

namespace rmkit::emu::detail {

void RunState::end_with(RunEnd end, Fault fault, std::string message) {
    if (!end_) end_instead(end, fault, std::move(message));
    stop();
}

void RunState::end_instead(RunEnd end, Fault fault, std::string message) {
    end_ = end;
    fault_ = fault;
    message_ = std::move(message);
}

void RunState::end_from_pc(sim::SimPc& pc) {
    if (pc.exit_status()) {
        end_with(current_ == psp_linear_ ? RunEnd::returned : RunEnd::terminated, Fault::none, "");
    } else if (pc.now_ns() - pc.config().start_ns > pc.config().run_limit_ns) {
        end_with(RunEnd::past_limit, Fault::none, "ran past its limit of virtual time at " + where());
    } else {
        end_with(RunEnd::stalled, Fault::none, "waits at " + where() + " for input the script never gives");
    }
}

std::string RunState::where() const {
    const uint16_t cs = registers_.get(Reg::cs);
    char text[10];
    snprintf(text, sizeof text, "%04X:%04X", cs, (current_ - linear_of(cs, 0)) & 0xFFFF);
    return text;
}

}  // namespace rmkit::emu::detail
