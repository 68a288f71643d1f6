/*
 * Allocates zero-filled real-mode RAM and records the linear position of one caller-supplied
 * block.
 */
#include <rmkit/platform/devices/real_mode_memory.h>

#include <new>

namespace rmkit::devices {

RealModeMemory::RealModeMemory() : ram_(static_cast<uint8_t*>(calloc(size, 1))) {
    if (!ram_) throw std::bad_alloc();
}

void RealModeMemory::map_live(uint16_t segment, uint8_t* bytes, uint32_t length) {
    live_base_ = linear(SegAddr{segment, 0});
    // Only the pointer is kept, and a later call replaces the mapping.
    live_bytes_ = bytes;
    live_length_ = length;
}

}  // namespace rmkit::devices
