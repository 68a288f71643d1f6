/*
 * Serves simulated real-mode memory from a zeroed array, except that one window set by map_live
 * goes straight to the caller's bytes, for reads and writes alike.
 */
#include "platform/devices/real_mode_memory.h"

namespace rmkit::devices {

RealModeMemory::RealModeMemory() : ram_(new uint8_t[size]()) {}

uint8_t* RealModeMemory::live_byte(uint32_t linear_address) const {
    // Unsigned subtraction: addresses below the base come out huge.
    const uint32_t index = linear_address - live_base_;
    // With a base of 0x10000, address 0xFFFF gives index 0xFFFFFFFF and fails this one test, as
    // does every address while the length is 0.
    return index < live_length_ ? live_bytes_ + index : nullptr;
}

uint8_t RealModeMemory::read(SegAddr at) const {
    const uint32_t address = linear(at);
    if (const uint8_t* live = live_byte(address)) return *live;
    return ram_[address];
}

void RealModeMemory::write(SegAddr at, uint8_t value) {
    const uint32_t address = linear(at);
    if (uint8_t* live = live_byte(address)) {
        *live = value;
        return;
    }
    ram_[address] = value;
}

void RealModeMemory::map_live(uint16_t segment, uint8_t* bytes, uint32_t length) {
    live_base_ = linear(SegAddr{segment, 0});
    live_bytes_ = bytes;
    live_length_ = length;
}

}  // namespace rmkit::devices
