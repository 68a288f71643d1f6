/*
 * Charges each executed instruction to the function it lies in and measures whole calls by
 * watching the stack pointer. count pushes a frame at a function's first instruction, and
 * close_frames pops it once the stack has risen above it. Instructions must be counted in order,
 * because a call's total is the difference of two running numbers.
 */
#include "platform/emu/profiler.h"

#include <algorithm>

#include "platform/emu/address.h"

namespace rmkit::emu::detail {

Profiler::Profiler(const std::filesystem::path& elf) : functions_(elf) {
    // The extra last entry takes instructions that lie in no function.
    counts_.resize(functions_.functions().size() + 1);
    for (size_t f = 0; f < functions_.functions().size(); ++f) counts_[f].name = functions_.functions()[f].name;
    counts_.back().name = "(outside any function)";
}

// `instructions` counts the one now running, which belongs to no returned call.
void Profiler::close_frames(uint32_t sp, uint64_t instructions) {
    while (!frames_.empty() && sp > frames_.back().sp) {
        const Frame& frame = frames_.back();
        // A call entered at instruction 10 stores 9; closed at instruction 25, it adds 25 - 1 - 9
        // = 15, for instructions 10 to 24.
        counts_[frame.function].inclusive += instructions - 1 - frame.instructions_before;
        frames_.pop_back();
    }
}

void Profiler::count(uint32_t offset, uint32_t sp, uint64_t instructions) {
    if (offset >= segment_bytes) {
        ++counts_.back().instructions;
        return;
    }
    close_frames(sp, instructions);
    const uint32_t f = functions_.index_at(static_cast<uint16_t>(offset));
    FunctionCount& count = counts_[f];
    ++count.instructions;
    if (f < functions_.functions().size() && functions_.functions()[f].start == offset) {
        ++count.entries;
        frames_.push_back(Frame{f, sp, instructions - 1});
    }
}

std::vector<FunctionCount> Profiler::counts(uint64_t instructions) {
    close_frames(UINT32_MAX, instructions + 1);
    std::vector<FunctionCount> counts = counts_;
    std::stable_sort(counts.begin(), counts.end(),
                     [](const FunctionCount& a, const FunctionCount& b) { return a.inclusive > b.inclusive; });
    std::erase_if(counts, [](const FunctionCount& f) { return f.instructions == 0; });
    return counts;
}

}  // namespace rmkit::emu::detail
