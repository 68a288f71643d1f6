// The guest's memory as the processor sees it: the simulated PC's own
// megabyte, read and written in place, with page 0 answered by the
// simulated PC and the high memory area past the megabyte (FFFF:0010 on),
// which is the emulator's own.
#pragma once

#include <stdint.h>

#include <functional>
#include <span>
#include <vector>

#include "platform/emu/address.h"
#include "platform/emu/page_zero.h"

namespace rmkit::emu::detail {

class GuestMemory {
public:
    GuestMemory(std::span<uint8_t> megabyte, PageZero& page_zero)
        : megabyte_(megabyte), high_(memory_end - megabyte_bytes), page_zero_(page_zero) {}

    // The simulated PC's megabyte.
    std::span<uint8_t> ram() { return megabyte_; }

    // Bytes a service wrote straight into ram(): code the engine translated
    // from them is dropped, so a program that reads code in and runs it runs
    // what it read.
    void written_behind_the_engine(uint32_t begin, uint32_t count) {
        if (count && forget_code_) forget_code_(begin, begin + count);
    }
    void on_written_behind(std::function<void(uint32_t begin, uint32_t end)> forget_code) {
        forget_code_ = std::move(forget_code);
    }
    std::span<uint8_t> high_area() { return high_; }

    uint8_t byte(uint32_t linear) const;
    uint8_t byte(uint16_t segment, uint16_t offset) const { return byte(SegAddr{segment, offset}.linear()); }
    // A word at offset FFFFh wraps to the segment's start, as on the processor.
    uint16_t word(uint16_t segment, uint16_t offset) const;
    void set_byte(uint32_t linear, uint8_t byte);
    void set_word(uint16_t segment, uint16_t offset, uint16_t word);

    // `count` bytes from segment:offset in place, when they lie in one piece
    // of ordinary memory (no page 0, no wrap at the segment's end); else empty.
    std::span<uint8_t> in_place(uint16_t segment, uint16_t offset, uint16_t count);
    // The same bytes copied, wrapping at the segment's end as the offset does.
    std::vector<uint8_t> copy(uint16_t segment, uint16_t offset, uint16_t count) const;

private:
    static constexpr uint32_t megabyte_bytes = megabyte;
    std::span<uint8_t> megabyte_;
    std::vector<uint8_t> high_;
    PageZero& page_zero_;
    std::function<void(uint32_t, uint32_t)> forget_code_;
};

}  // namespace rmkit::emu::detail
