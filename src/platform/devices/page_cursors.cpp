/*
 * Stores the hidden pages' cursors as the bytes a BIOS data area read returns, column before row.
 */
#include <rmkit/platform/devices/page_cursors.h>

namespace rmkit::devices {

void PageCursors::set(uint8_t page, uint8_t row, uint8_t column) {
    if (page == pc::shown_text_page || page >= pc::text_pages) return;
    // Page 1 starts at byte 0; the shown page is not kept here.
    const size_t at = (page - 1u) * pc::bda_cursor_word_bytes;
    bytes_[at] = column;
    bytes_[at + 1] = row;
}

std::optional<uint8_t> PageCursors::byte(uint16_t offset) const {
    if (offset < first_offset || offset >= first_offset + bytes_.size()) return std::nullopt;
    return bytes_[offset - first_offset];
}

}  // namespace rmkit::devices
