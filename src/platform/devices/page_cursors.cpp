/*
 * Holds a cursor for each text page as two bytes, column then row, and gives no byte for the shown
 * page, whose cursor the caller must take elsewhere.
 */
#include <rmkit/platform/devices/page_cursors.h>

namespace rmkit::devices {

void PageCursors::set(uint8_t page, uint8_t row, uint8_t column) {
    if (page >= pc::text_pages) return;
    bytes_[word(page)] = column;
    bytes_[word(page) + 1] = row;
}

std::optional<uint8_t> PageCursors::byte(uint16_t offset) const {
    constexpr uint16_t first = pc::bda_cursor_word(0);
    if (offset < first || offset >= first + bytes_.size()) return std::nullopt;
    const size_t at = offset - first;
    if (at / pc::bda_cursor_word_bytes == shown_) return std::nullopt;
    return bytes_[at];
}

}  // namespace rmkit::devices
