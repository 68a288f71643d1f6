/*
 * Answers BIOS data area reads by offset, taking live values from the screen, the page cursors and
 * the timer, and the rest from plain memory.
 */
#include <rmkit/platform/devices/bios_data_area.h>

#include <rmkit/platform/pc_map.h>

namespace rmkit::devices {

namespace {
constexpr unsigned bits_per_byte = 8;
constexpr uint16_t dword_bytes = 4;

uint8_t byte_of(uint32_t value, uint16_t index) {
    return static_cast<uint8_t>(value >> (bits_per_byte * index));
}
}  // namespace

uint8_t BiosDataArea::byte(uint16_t offset) const {
    const uint8_t shown = page_cursors.shown();
    const uint16_t shown_cursor = pc::bda_cursor_word(shown);
    if (offset == shown_cursor) return screen.cursor_column();
    if (offset == shown_cursor + 1) return screen.cursor_row();
    // The shown page's cursor is answered above from the screen, since PageCursors gives nothing
    // for that page.
    if (const std::optional<uint8_t> cursor = page_cursors.byte(offset)) return *cursor;
    if (offset == pc::bda_active_page) return shown;
    if (offset >= pc::bda_page_start && offset < pc::bda_page_start + 2) {
        return byte_of(pc::text_page_offset(shown), static_cast<uint16_t>(offset - pc::bda_page_start));
    }
    if (offset == pc::bda_midnight_flag) return timer.midnight_flag();
    if (offset >= pc::bda_tick_count && offset < pc::bda_tick_count + dword_bytes) {
        return byte_of(timer.tick_count(), static_cast<uint16_t>(offset - pc::bda_tick_count));
    }
    return memory.read(SegAddr{pc::bios_data_segment, offset});
}

uint32_t BiosDataArea::dword(uint16_t offset) const {
    // One reading of the timer: four separate bytes could straddle a tick, such as FFh turning to
    // 100h, and mix two counts. Elsewhere the loop takes the highest byte first, leaving the
    // lowest address least significant.
    if (offset == pc::bda_tick_count) return timer.tick_count();
    uint32_t value = 0;
    for (uint16_t i = dword_bytes; i-- > 0;) {
        value = (value << bits_per_byte) | byte(static_cast<uint16_t>(offset + i));
    }
    return value;
}

}  // namespace rmkit::devices
