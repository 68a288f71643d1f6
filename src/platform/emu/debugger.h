// What stops a .COM program for a debugger: the machine calls it before
// each instruction, at a fault, and once the run has ended.
#pragma once

#include <stdint.h>

#include <unicorn/unicorn.h>

#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu::detail {

struct Guest;

// The signals a fault is reported with, as a debugger of a Linux process
// expects them (gdb's remote protocol numbers them so).
enum class StopSignal : uint8_t {
    interrupt = 2,      // stopped on request (Ctrl-C)
    illegal = 4,        // invalid opcode
    trap = 5,           // a breakpoint, a step, a watchpoint
    arithmetic = 8,     // divide error
    segmentation = 11,  // a write outside the program's segment, a stack overflow
};

class Debugger {
public:
    // Once, the program loaded and before it runs: the engine, to add the
    // hooks the debugger needs, and the guest it runs.
    virtual void attach(uc_engine* engine, Guest& guest) = 0;
    // Before every instruction, the first among them; the guest's run
    // state holds its address.
    virtual void before_instruction() = 0;
    // A fault at the instruction that raised it: one that ends the run, or
    // one the program's own handler takes next.
    virtual void fault(StopSignal signal) = 0;
    // The run has ended as `run` tells.
    virtual void ended(const ComRun& run) = 0;

protected:
    ~Debugger() = default;
};

}  // namespace rmkit::emu::detail
