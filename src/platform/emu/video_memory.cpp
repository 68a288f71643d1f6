/*
 * Carries the guest's reads and writes of text video memory one byte at a time, between the screen
 * for the page on view and the machine's memory for the rest. Both directions take offsets from
 * the start of video memory and values with the lowest byte first.
 */
#include "platform/emu/video_memory.h"

#include "platform/emu/page_zero.h"

namespace rmkit::emu::detail {

uint64_t VideoMemory::read(uint32_t offset, unsigned size) const {
    const uint32_t page_begin = pc::text_page_offset(pc_.machine().shown_page());
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) {
        const uint32_t at = offset + i;
        uint8_t byte = 0;
        // Offsets are made relative to the page on view; where the screen has no byte, memory
        // answers, and past the eight pages the byte stays 0.
        if (const std::optional<uint8_t> shown = pc_.screen().video_byte(at - page_begin)) {
            byte = *shown;
        } else if (at < pc::text_video_bytes) {
            byte = pc_.memory().bytes()[text_video_begin + at];
        }
        value |= uint64_t{byte} << (8 * i);
    }
    return value;
}

void VideoMemory::write(uint32_t offset, unsigned size, uint64_t value) {
    const uint32_t page_begin = pc::text_page_offset(pc_.machine().shown_page());
    for (unsigned i = 0; i < size; ++i) {
        const uint32_t at = offset + i;
        const auto byte = static_cast<uint8_t>(value >> (8 * i));
        const uint32_t linear = text_video_begin + at;
        bool allowed = at < pc::text_video_bytes;
        for (const WritableRange& range : writable_) allowed = allowed || (linear >= range.begin && linear < range.end);
        if (!allowed) {
            write_outside(run_, linear);
            // The access's other bytes are still handled, each checked by itself.
            continue;
        }
        // Kept in memory too, for a caller that looks there and for the pages not on view.
        pc_.memory().bytes()[linear] = byte;
        pc_.screen().set_video_byte(at - page_begin, byte);
    }
}

}  // namespace rmkit::emu::detail
