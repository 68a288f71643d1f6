/*
 * Sends each guest address to one of three stores: page 0 goes through the page_zero_ object, the
 * rest of the megabyte to the shared span, and what lies above to high_. Past the end, reads give
 * 0 and writes are dropped. The segmented forms build on these byte accesses, except in_place(),
 * which hands out the span itself.
 */
#include "platform/emu/guest_memory.h"

#include "platform/emu/registers.h"

namespace rmkit::emu::detail {

uint8_t GuestMemory::byte(uint32_t linear) const {
    if (linear < page_bytes) return static_cast<uint8_t>(page_zero_.read(linear, 1));
    if (linear < megabyte) return megabyte_[linear];
    return linear < memory_end ? high_[linear - megabyte] : 0;
}

uint16_t GuestMemory::word(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(byte(segment, offset) | byte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void GuestMemory::set_byte(uint32_t linear, uint8_t byte) {
    if (linear < page_bytes) {
        page_zero_.write(linear, 1, byte);
    } else if (linear < megabyte) {
        megabyte_[linear] = byte;
    } else if (linear < memory_end) {
        high_[linear - megabyte] = byte;
    }
}

void GuestMemory::set_word(uint16_t segment, uint16_t offset, uint16_t word) {
    set_byte(SegAddr{segment, offset}.linear(), low(word));
    set_byte(SegAddr{segment, offset}.plus(1).linear(), high(word));
}

std::span<uint8_t> GuestMemory::in_place(uint16_t segment, uint16_t offset, uint16_t count) {
    const uint32_t begin = SegAddr{segment, offset}.linear();
    // Offset FFF0h with count 20h reaches 10010h, past the segment's end, so the caller gets an
    // empty span and needs copy() instead.
    if (uint32_t{offset} + count > segment_bytes || begin < page_bytes || begin + count > megabyte) return {};
    return megabyte_.subspan(begin, count);
}

std::vector<uint8_t> GuestMemory::copy(uint16_t segment, uint16_t offset, uint16_t count) const {
    std::vector<uint8_t> bytes(count);
    for (uint16_t i = 0; i < count; ++i) bytes[i] = byte(segment, static_cast<uint16_t>(offset + i));
    return bytes;
}

}  // namespace rmkit::emu::detail
