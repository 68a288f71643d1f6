// Where a run stands: the instruction running, how many have run, and how
// the run ended once it has (the first ending counts).
#pragma once

#include <stdint.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/run_end.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "platform/emu/debugger.h"
#include "platform/emu/registers.h"

namespace rmkit::emu::detail {

class RunState {
public:
    // `stop` makes the engine stop at the instruction running.
    RunState(const Registers& registers, uint32_t start, uint32_t psp_linear, std::function<void()> stop)
        : registers_(registers), current_(start), psp_linear_(psp_linear), stop_(std::move(stop)) {}

    void at(uint32_t address) {
        current_ = address;
        ++instructions_;
    }
    uint32_t current() const { return current_; }
    uint64_t instructions() const { return instructions_; }
    // The processor halts until the timer's next tick, which has come when
    // the engine stops.
    void halt() { halted_ = true; }
    bool take_halt() { return std::exchange(halted_, false); }
    // Blocks of code the engine has translated.
    void translated() { ++translations_; }
    uint64_t translations() const { return translations_; }
    uint32_t psp_linear() const { return psp_linear_; }

    // Ends the run at the instruction now running.
    void end_with(RunEnd end, Fault fault, std::string message);
    // A fault found after the run ended replaces how it ended.
    void end_instead(RunEnd end, Fault fault, std::string message);
    // A fault ends the run at the instruction that raised it; a debugger
    // stops there first.
    void fault_at(Fault fault, std::string message, StopSignal signal);
    // A debugger stops at a fault the program's own handler takes, as at
    // a signal a process catches.
    void signal_caught(StopSignal signal) {
        if (debugger_) debugger_->fault(signal);
    }
    // The run ended inside a simulated PC service (terminate or a stall).
    void end_from_pc(sim::SimPc& pc);
    bool ended() const { return end_.has_value(); }
    void stop() const { stop_(); }
    std::optional<RunEnd> end() const { return end_; }
    Fault fault() const { return fault_; }
    const std::string& message() const { return message_; }

    // "1234:0100", the instruction running.
    std::string where() const;
    // " in dos_program() at divzero.cpp:8" and the calls that led there, for
    // the instruction running; "" when nothing names it.
    std::string source_place() const { return name_place_ ? name_place_() : ""; }
    void name_places_with(std::function<std::string()> name_place) { name_place_ = std::move(name_place); }
    void stop_faults_in(Debugger* debugger) { debugger_ = debugger; }

    // The first processor exception the program's own handler took.
    void note_handled_exception(std::string text) {
        if (handled_exception_.empty()) handled_exception_ = std::move(text);
    }
    const std::string& handled_exception() const { return handled_exception_; }

private:
    const Registers& registers_;
    uint32_t current_;   // linear address of the instruction running
    uint32_t psp_linear_;
    std::function<void()> stop_;
    uint64_t instructions_ = 0;
    uint64_t translations_ = 0;
    bool halted_ = false;
    std::optional<RunEnd> end_;
    Fault fault_ = Fault::none;
    std::string message_;
    std::function<std::string()> name_place_;
    Debugger* debugger_ = nullptr;
    std::string handled_exception_;
};

// Runs a simulated PC service for the program. A service ends a run by
// throwing through the routine's frames; here the frames are the engine's,
// so the throw stops at the hook and ends the run instead.
template <typename Action>
auto guarded(RunState& run, sim::SimPc& pc, Action action) -> decltype(action()) {
    try {
        return action();
    } catch (const sim::detail::RunEnded&) {
        run.end_from_pc(pc);
    } catch (const std::exception& error) {
        run.end_with(RunEnd::fault, Fault::exception, std::string("the simulated PC failed: ") + error.what());
    }
    if constexpr (!std::is_void_v<decltype(action())>) return decltype(action()){};
}

}  // namespace rmkit::emu::detail
