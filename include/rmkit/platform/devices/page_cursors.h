// The cursors the BIOS keeps for the eight text pages, one word each in the
// BIOS data area from 0050h on: column, then row; and which page the screen
// shows. The shown page's cursor is the text screen's own, so its word here
// is not read.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>

#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

class PageCursors {
public:
    // Pages from 8 up have no word of their own and are ignored.
    void set(uint8_t page, uint8_t row, uint8_t column);
    uint8_t row(uint8_t page) const { return bytes_[word(page) + 1]; }   // page below 8
    uint8_t column(uint8_t page) const { return bytes_[word(page)]; }

    // The byte at this data-area offset when it belongs to the word of a
    // page not shown.
    std::optional<uint8_t> byte(uint16_t offset) const;

    uint8_t shown() const { return shown_; }
    void show(uint8_t page) { shown_ = page; }   // page below 8

private:
    static constexpr size_t word(uint8_t page) { return size_t{page} * pc::bda_cursor_word_bytes; }

    std::array<uint8_t, pc::text_pages * pc::bda_cursor_word_bytes> bytes_{};
    uint8_t shown_ = pc::shown_text_page;
};

}  // namespace rmkit::devices
