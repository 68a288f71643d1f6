// The cursors the BIOS keeps for the text pages the screen does not show
// (pages 1-7), one word each in the BIOS data area after page 0's: column,
// then row. Setting one moves nothing that can be seen; page 0's cursor is
// the text screen's own.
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

    // The byte at this data-area offset when it belongs to pages 1-7's words.
    std::optional<uint8_t> byte(uint16_t offset) const;

private:
    static constexpr uint16_t first_offset = pc::bda_cursor_word(1);

    std::array<uint8_t, (pc::text_pages - 1) * pc::bda_cursor_word_bytes> bytes_{};
};

}  // namespace rmkit::devices
