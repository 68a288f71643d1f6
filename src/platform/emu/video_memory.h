// Text video memory at B800:0000 as the simulated PC's eight text pages: a
// byte written in the page on view shows on the screen (even offsets the
// character, odd ones the attribute), a byte read gives the cell; the other
// pages, and the bytes past each page's cells, are the machine's memory.
// Past the eighth page a write is one outside the program's segment.
#pragma once

#include <stdint.h>

#include <vector>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "platform/emu/address.h"
#include "platform/emu/run_state.h"

namespace rmkit::emu::detail {

using pc::text_video_segment;
inline constexpr uint32_t text_video_begin = SegAddr{text_video_segment, 0}.linear();

class VideoMemory {
public:
    VideoMemory(sim::SimPc& pc, RunState& run, const std::vector<WritableRange>& writable)
        : pc_(pc), run_(run), writable_(writable) {}

    uint64_t read(uint32_t offset, unsigned size) const;
    void write(uint32_t offset, unsigned size, uint64_t value);

private:
    sim::SimPc& pc_;
    RunState& run_;
    const std::vector<WritableRange>& writable_;
};

}  // namespace rmkit::emu::detail
