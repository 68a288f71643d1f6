// INT 10h: the BIOS's video functions.
#include <rmkit/platform/pc_map.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint16_t cursor_shape = 0x0607;   // the colour adapter's underline cursor

// The BIOS answers from the page's cursor word in its data area.
void get_cursor(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t page = high(r.get(Reg::bx));
    if (page >= pc::text_pages) {
        r.set(Reg::dx, 0);
    } else {
        const uint16_t word = pc::bda_cursor_word(page);
        const uint8_t column = guest.pc.bda_byte(word);
        const uint8_t row = guest.pc.bda_byte(static_cast<uint16_t>(word + 1));
        r.set(Reg::dx, pc::word_of(row, column));
    }
    r.set(Reg::cx, cursor_shape);
}

}  // namespace

void serve_video(Guest& guest) {
    Registers& r = guest.registers;
    const uint16_t ax = r.get(Reg::ax);
    const uint16_t bx = r.get(Reg::bx);
    const uint16_t cx = r.get(Reg::cx);
    const uint16_t dx = r.get(Reg::dx);
    switch (high(ax)) {
    case pc::video_set_cursor:
        guest.pc.cursor_set(high(bx), high(dx), low(dx));
        return;
    case pc::video_get_cursor:
        get_cursor(guest);
        return;
    case pc::video_scroll_up:
        guest.pc.window_blank(low(ax), high(bx), ScreenWindow{high(cx), low(cx), high(dx), low(dx)});
        return;
    default:
        not_provided(guest, pc::video_interrupt, high(ax));
    }
}

}  // namespace rmkit::emu::detail
