/*
 * Answers the guest's accesses to its lowest memory from live machine state, not from stored
 * bytes. A read in the vector table is rebuilt from the vectors DosState holds, and one in the
 * BIOS data area goes to the simulated PC through guarded. A write in the table goes to DosState,
 * one that starts in a writable range passes, and one elsewhere ends the run through
 * write_outside. Once the run has ended, reads give zero and writes do nothing.
 */
#include "platform/emu/page_zero.h"

#include <stdio.h>

#include <algorithm>

#include <rmkit/platform/pc_map.h>

namespace rmkit::emu::detail {

namespace {

constexpr uint32_t bda_begin = SegAddr{pc::bios_data_segment, 0}.linear();
constexpr uint32_t bda_end = bda_begin + pc::bios_data_area_bytes;
constexpr uint32_t vector_table_end = pc::vector_table_bytes;
// The two areas touch, so read needs no case for a gap between them.
static_assert(vector_table_end == bda_begin);

// A vector as the processor reads it: the handler's offset, then its segment.
uint8_t vector_byte(const DosState& dos, uint32_t offset) {
    const uint32_t handler = dos.vector(static_cast<uint8_t>(offset / vector_bytes));
    // With four bytes to a vector, offset 6 is byte 2 of vector 1: a shift of 16 gives the low
    // byte of its segment.
    return static_cast<uint8_t>(handler >> (8 * (offset % vector_bytes)));
}

}  // namespace

uint64_t PageZero::read(uint32_t offset, unsigned size) {
    if (run_.ended()) return 0;
    if (offset + size <= vector_table_end) {
        uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i) value |= uint64_t{vector_byte(dos_, offset + i)} << (8 * i);
        return value;
    }
    // A read across the border, such as 4 bytes at 3FEh, fits neither area and gives zero.
    if (offset < bda_begin || offset + size > bda_end) return 0;
    const auto at = static_cast<uint16_t>(offset - bda_begin);
    return guarded(run_, pc_, [&]() -> uint64_t {
        switch (size) {
        case 1: return pc_.bda_byte(at);
        case 4: return pc_.bda_dword(at);
        default: {
            uint64_t value = 0;
            for (unsigned i = 0; i < size; ++i)
                value |= uint64_t{pc_.bda_byte(static_cast<uint16_t>(at + i))} << (8 * i);
            return value;
        }
        }
    });
}

void PageZero::write(uint32_t offset, unsigned size, uint64_t value) {
    if (run_.ended()) return;
    if (offset + size <= vector_table_end) {
        dos_.write_table(static_cast<uint16_t>(offset), size, value);
        return;
    }
    for (const WritableRange& range : writable_)
        if (offset >= range.begin && offset < range.end) return;
    write_outside(run_, offset);
}

void write_outside(RunState& run, uint64_t address) {
    char text[96];
    snprintf(text, sizeof text, "write at %05llXh, outside the program's segment, at ",
             static_cast<unsigned long long>(address));
    run.fault_at(Fault::outside_segment, text + run.where(), StopSignal::segmentation);
}

std::vector<LinearRange> ranges_outside(std::vector<LinearRange> inside, uint32_t from, uint32_t to) {
    std::sort(inside.begin(), inside.end(),
              [](const LinearRange& a, const LinearRange& b) { return a.begin < b.begin; });
    std::vector<LinearRange> outside;
    auto add = [&](uint32_t begin, uint32_t end) {
        if (begin < end) outside.push_back({begin, end});
    };
    // Sorted by begin, each range closes the gap before it. From 0 to 100 with [10, 20) and [15,
    // 30) inside, the gaps are [0, 10) and [30, 100); the overlap makes an empty piece, which add
    // drops.
    for (const LinearRange& range : inside) {
        add(from, std::min(range.begin, to));
        from = std::max(from, std::min(range.end, to));
    }
    add(from, to);
    return outside;
}

}  // namespace rmkit::emu::detail
