// Page 0 of the guest's memory (the vector table and the BIOS data area),
// answered by the simulated PC at each access: the vector table is DOS's,
// which the program may write as on DOS; a write to the rest of the page is
// one it may not make.
#pragma once

#include <stdint.h>

#include <vector>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "platform/emu/address.h"
#include "platform/emu/dos_state.h"
#include "platform/emu/run_state.h"

namespace rmkit::emu::detail {

class PageZero {
public:
    PageZero(sim::SimPc& pc, RunState& run, DosState& dos, const std::vector<WritableRange>& writable)
        : pc_(pc), run_(run), dos_(dos), writable_(writable) {}

    // The vector table as DOS holds it (INT 21h 25h and 35h), the BIOS data
    // area as the simulated PC gives it; zeros elsewhere.
    uint64_t read(uint32_t offset, unsigned size);
    // A write to the vector table sets the vectors it covers, as 25h does
    // once each is whole; elsewhere it ends the run as a fault.
    void write(uint32_t offset, unsigned size, uint64_t value);

private:
    sim::SimPc& pc_;
    RunState& run_;
    DosState& dos_;
    const std::vector<WritableRange>& writable_;
};

// A write the program may not make ends the run as a fault.
void write_outside(RunState& run, uint64_t address);

// The parts of [from, to) that none of `inside` covers.
std::vector<LinearRange> ranges_outside(std::vector<LinearRange> inside, uint32_t from, uint32_t to);

}  // namespace rmkit::emu::detail
