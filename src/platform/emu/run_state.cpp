/*
 * Records how a run ended and words the reason. Endings normally pass through end_with, which
 * keeps the first one and asks the engine to stop, while end_instead overwrites and leaves
 * stopping to its caller. An ending inside the simulated PC is classified from the PC's own state
 * first.
 */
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

void RunState::fault_at(Fault fault, std::string message, StopSignal signal) {
    if (end_) return;
    // The debugger hears of the fault while the run still counts as going on; after an ending it
    // is not told.
    if (debugger_) debugger_->fault(signal);
    end_with(RunEnd::fault, fault, std::move(message));
}

namespace {

// What a stalled run waits for: the simulated PC stalls at the console's
// read only when no line is typed there, and at a key only once the script
// is used up.
std::string awaited(const sim::SimPc& pc) {
    const bool line = !pc.calls().empty() && pc.calls().back().op == sim::Op::handle_read;
    if (!line) return "a key, and the key script is used up; standard input is " + pc.standard_input().described();
    const size_t keys = pc.keys_left();
    return "a line at the console, which standard input is (not a file), with " +
           (keys == 0 ? std::string("no key") : std::to_string(keys) + (keys == 1 ? " key" : " keys")) +
           " of the key script left";
}

}  // namespace

void RunState::end_from_pc(sim::SimPc& pc) {
    if (pc.exit_status()) {
        // A COM program's final RET lands on the INT 20h at the start of its PSP, so an exit from
        // that address counts as returned.
        end_with(current_ == psp_linear_ ? RunEnd::returned : RunEnd::terminated, Fault::none, "");
    } else if (pc.now_ns() - pc.config().start_ns > pc.config().run_limit_ns) {
        end_with(RunEnd::past_limit, Fault::none, "ran past its limit of virtual time at " + where());
    } else {
        end_with(RunEnd::stalled, Fault::none, "waits at " + where() + " for " + awaited(pc));
    }
}

std::string RunState::where() const {
    const uint16_t cs = registers_.get(Reg::cs);
    char text[10];
    // Taking off the segment's base leaves the offset: CS 1234h and linear 12440h give
    // "1234:0100", whose nine characters and terminator fill `text`.
    snprintf(text, sizeof text, "%04X:%04X", cs, (current_ - SegAddr{cs, 0}.linear()) & 0xFFFF);
    return text;
}

}  // namespace rmkit::emu::detail
