#include "platform/emu/video_memory.h"

#include "platform/emu/page_zero.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint32_t bytes_per_row = devices::TextScreen::columns * pc::text_cell_bytes;

}  // namespace

uint32_t VideoMemory::page_bytes() const { return uint32_t{pc_.screen().rows()} * bytes_per_row; }

uint64_t VideoMemory::read(uint32_t offset, unsigned size) const {
    uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) {
        const uint32_t at = offset + i;
        if (at >= page_bytes()) continue;
        const devices::Cell cell = pc_.screen().cell(static_cast<uint8_t>(at / bytes_per_row),
                                                     static_cast<uint8_t>(at % bytes_per_row / pc::text_cell_bytes));
        value |= uint64_t{at % pc::text_cell_bytes ? cell.attribute : cell.character} << (8 * i);
    }
    return value;
}

void VideoMemory::write(uint32_t offset, unsigned size, uint64_t value) {
    for (unsigned i = 0; i < size; ++i) {
        const uint32_t at = offset + i;
        const auto byte = static_cast<uint8_t>(value >> (8 * i));
        const uint32_t linear = text_video_begin + at;
        bool allowed = false;
        for (const WritableRange& range : writable_) allowed = allowed || (linear >= range.begin && linear < range.end);
        // Kept in memory too where the program may write, for a caller that looks there.
        if (allowed) pc_.memory().bytes()[linear] = byte;
        if (at >= page_bytes()) {
            if (!allowed) write_outside(run_, linear);
            continue;
        }
        devices::TextScreen& screen = pc_.screen();
        const auto row = static_cast<uint8_t>(at / bytes_per_row);
        const auto column = static_cast<uint8_t>(at % bytes_per_row / pc::text_cell_bytes);
        devices::Cell cell = screen.cell(row, column);
        (at % pc::text_cell_bytes ? cell.attribute : cell.character) = byte;
        screen.set_cell(row, column, cell);
    }
}

}  // namespace rmkit::emu::detail
