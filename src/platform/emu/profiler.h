// Instructions counted per function of the program, from its function
// table: a call counts from its first instruction until the stack pointer
// rises above where it stood there.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <vector>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/emu/function_table.h>

namespace rmkit::emu::detail {

class Profiler {
public:
    explicit Profiler(const std::filesystem::path& elf);

    // The `instructions`-th instruction of the run, at `offset` in the
    // program's segment (or past it), with the stack pointer at `sp`.
    void count(uint32_t offset, uint32_t sp, uint64_t instructions);
    // After `instructions` in all: the functions that ran, most instructions
    // (callees included) first; calls still under way count to the end.
    std::vector<FunctionCount> counts(uint64_t instructions);

private:
    // The calls whose frames lie below `sp` have returned.
    void close_frames(uint32_t sp, uint64_t instructions);

    FunctionTable functions_;
    std::vector<FunctionCount> counts_;
    struct Frame {
        uint32_t function;
        uint32_t sp;
        uint64_t instructions_before;
    };
    std::vector<Frame> frames_;   // the calls under way, innermost last
};

}  // namespace rmkit::emu::detail
