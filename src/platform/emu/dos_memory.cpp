/*
 * Keeps a program's memory as a map from each block's data segment to its size in paragraphs. Free
 * space is not stored: it is worked out as the gap between one block's end and the next block's
 * header, or the end of memory. The first block takes everything, so an allocation finds room only
 * after a resize or a free. A request that fails leaves the map as it was.
 */
#include "platform/emu/dos_memory.h"

#include <algorithm>

#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {
constexpr uint32_t header_paragraphs = 1;   // the arena header before each block
constexpr uint32_t paragraph_bytes = 16;
}  // namespace

DosMemory::DosMemory(uint16_t program_segment, uint16_t end_segment)
    : program_segment_(program_segment), end_segment_(end_segment) {
    blocks_[program_segment] = static_cast<uint16_t>(end_segment - program_segment);
}

uint32_t DosMemory::room_of(uint16_t segment) const {
    const auto next = blocks_.upper_bound(segment);
    const uint32_t limit = next == blocks_.end() ? end_segment_ : next->first - header_paragraphs;
    return limit - segment;
}

MemoryAnswer DosMemory::allocate(uint16_t paragraphs) {
    // First fit, as DOS allocates by default, in the gaps after each block.
    uint32_t largest = 0;
    // With the program's block at 1000h cut to 100h paragraphs and memory ending at A000h, the gap
    // starts at 1100h: the header goes there, the data at 1101h, and the room is 8EFFh paragraphs.
    for (const auto& [segment, size] : blocks_) {
        const uint32_t gap_start = uint32_t{segment} + size;   // the new block's header
        const auto next = blocks_.upper_bound(segment);
        const uint32_t gap_end = next == blocks_.end() ? end_segment_ : next->first - header_paragraphs;
        // A gap must hold the header and one paragraph more; this also keeps the unsigned
        // subtraction below from wrapping.
        if (gap_end <= gap_start + header_paragraphs) continue;
        const uint32_t room = gap_end - gap_start - header_paragraphs;
        if (room >= paragraphs) {
            const auto data = static_cast<uint16_t>(gap_start + header_paragraphs);
            blocks_[data] = paragraphs;
            return {0, data};
        }
        largest = std::max(largest, room);
    }
    return {pc::dos_error_insufficient_memory, static_cast<uint16_t>(largest)};
}

uint16_t DosMemory::free(uint16_t segment) {
    const auto block = blocks_.find(segment);
    if (block == blocks_.end()) return pc::dos_error_invalid_block;
    // Neighbouring gaps need no joining, since they are measured between the blocks that remain.
    blocks_.erase(block);
    return 0;
}

MemoryAnswer DosMemory::resize(uint16_t segment, uint16_t paragraphs) {
    const auto block = blocks_.find(segment);
    if (block == blocks_.end()) return {pc::dos_error_invalid_block, 0};
    const uint32_t room = room_of(segment);
    if (paragraphs > room) return {pc::dos_error_insufficient_memory, static_cast<uint16_t>(room)};
    block->second = paragraphs;
    return {0, segment};
}

bool DosMemory::allocated(uint32_t linear) const {
    for (const auto& [segment, size] : blocks_) {
        if (segment == program_segment_) continue;
        // In 32 bits, as a segment times 16 outgrows 16: a block of 10h paragraphs at 1101h covers
        // 11010h to 1110Fh.
        const uint32_t begin = uint32_t{segment} * paragraph_bytes;
        if (linear >= begin && linear < begin + uint32_t{size} * paragraph_bytes) return true;
    }
    return false;
}

}  // namespace rmkit::emu::detail
