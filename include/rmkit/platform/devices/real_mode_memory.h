// The 1 MiB address space of a real-mode PC. One region can be mapped live
// onto storage the program owns (the toolkit data block), so a read there
// sees that storage as it stands at the moment of the read.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit::devices {

class RealModeMemory {
public:
    static constexpr uint32_t size = pc::megabyte;

    RealModeMemory();

    // segment * 16 + offset; an address past 1 MiB wraps to 0, as on an 8086.
    static constexpr uint32_t linear(SegAddr at) { return at.linear() & (size - 1); }

    uint8_t read(SegAddr at) const { return *place_of(linear(at)); }

    // The `count` bytes from `at` in one run of storage, or null where they
    // cross the end of their segment, the end of 1 MiB or the live region's
    // edge. Inside the live region the run is the program's storage itself.
    const uint8_t* span(SegAddr at, uint16_t count) const {
        const uint32_t first = linear(at);
        const uint32_t index = first - live_base_;
        const bool within_live = index < live_length_;
        const bool fits = uint32_t{at.offset} + count <= pc::segment_bytes && first + count <= size &&
                          (within_live ? index + count <= live_length_
                                       : first + count <= live_base_ || first >= live_base_ + live_length_);
        if (!fits) return nullptr;
        return within_live ? live_bytes_ + index : ram_.get() + first;
    }
    void write(SegAddr at, uint8_t value) { *place_of(linear(at)) = value; }

    // From now on the `length` bytes from segment:0 on are `bytes`, reached
    // under every segment:offset pair that names them. A later call replaces
    // the mapping.
    void map_live(uint16_t segment, uint8_t* bytes, uint32_t length);

    // The megabyte itself, without the live region: the memory a CPU
    // emulator runs a program in, so that what it writes is read here.
    uint8_t* bytes() { return ram_.get(); }

private:
    // Where the byte at `linear_address` is kept, found with one compare:
    // unsigned, an address below the live region's base comes out huge.
    uint8_t* place_of(uint32_t linear_address) const {
        const uint32_t index = linear_address - live_base_;
        return index < live_length_ ? live_bytes_ + index : ram_.get() + linear_address;
    }

    struct FreeBytes {
        void operator()(uint8_t* bytes) const { free(bytes); }
    };
    // From calloc, so untouched pages cost nothing: a program that looks at a
    // few segments does not pay for clearing the whole megabyte.
    std::unique_ptr<uint8_t[], FreeBytes> ram_;
    uint32_t live_base_ = 0;
    uint8_t* live_bytes_ = nullptr;
    uint32_t live_length_ = 0;
};

}  // namespace rmkit::devices
