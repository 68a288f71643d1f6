// INT 10h: the BIOS's video functions.
#include <rmkit/platform/pc_map.h>

#include <stdio.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

constexpr uint8_t keep_page_bit = 0x80;      // 00h: AL bit 7 keeps the page's contents
constexpr uint8_t string_moves_cursor = 0x01;   // 13h: AL bit 0
constexpr uint8_t string_has_attributes = 0x02; // 13h: AL bit 1

// What the machine's colour adapter (INT 11h's) does with a mode: the
// 80-column text modes are the text screen; the 40-column ones, which the
// screen's 80 columns cannot show, and the monochrome adapter's mode 7,
// whose memory the machine has not, are refused as a BIOS refuses a mode
// it has not (the mode stays, the screen as it was); graphics modes are not
// provided.
enum class ModeAnswer : uint8_t { shown, refused, not_provided };

constexpr ModeAnswer answer_to(uint8_t mode) {
    switch (mode) {
    case pc::text_mode_80x25_grey:
    case pc::text_mode_80x25: return ModeAnswer::shown;
    case pc::text_mode_40x25_grey:
    case pc::text_mode_40x25:
    case pc::text_mode_mono: return ModeAnswer::refused;
    default: return ModeAnswer::not_provided;
    }
}
static_assert(answer_to(pc::text_mode_80x25) == ModeAnswer::shown && answer_to(0x13) == ModeAnswer::not_provided);

constexpr SegAddr video_mode_byte{pc::bios_data_segment, pc::bda_video_mode};
constexpr SegAddr text_columns_word{pc::bios_data_segment, pc::bda_text_columns};

// Records the mode and the column count in the BIOS data area, where set_mode and the get-mode
// function read the mode back. The column count is a word written as two bytes, low byte first: 80
// columns are 50h, then 00h.
void keep_mode(devices::RealModeMemory& memory, uint8_t mode) {
    memory.write(video_mode_byte, mode);
    memory.write(text_columns_word, devices::TextScreen::columns);
    memory.write(SegAddr{text_columns_word.segment, static_cast<uint16_t>(text_columns_word.offset + 1)}, 0);
}

// Bit 7 is taken off to find the mode, so AL = 83h asks for mode 03h with the contents kept. A
// mode that is not provided ends the run before the service is begun or logged. A refused mode is
// logged but changes nothing.
void set_mode(Guest& guest, uint8_t al) {
    const uint8_t mode = al & static_cast<uint8_t>(~keep_page_bit);
    const ModeAnswer answer = answer_to(mode);
    if (answer == ModeAnswer::not_provided) {
        char text[96];
        snprintf(text, sizeof text,
                 "INT 10h function 00h: video mode %02Xh is not provided, only the text modes 02h and 03h (at ", mode);
        guest.run.end_with(RunEnd::fault, Fault::unsupported, text + guest.run.where() + ")");
        return;
    }
    guest.pc.begin_service(Op::video_set_mode);
    if (answer == ModeAnswer::shown) {
        devices::TextScreen& screen = guest.pc.screen();
        guest.pc.machine().reset_pages(screen, al & keep_page_bit);
        if (!(al & keep_page_bit)) {
            // The window's corners are inclusive, so 25 rows give a last row of 24.
            const auto last_row = static_cast<uint8_t>(screen.rows() - 1);
            screen.window_blank(0, pc::normal_text_attribute,
                                ScreenWindow{0, 0, last_row, devices::TextScreen::columns - 1});
        }
        screen.set_cursor(0, 0);
        screen.set_cursor_shape(devices::TextScreen::default_cursor_start, devices::TextScreen::default_cursor_end);
        keep_mode(guest.pc.memory(), mode);
    }
    // Logs the mode now in force, not the one asked for: mode 07h refused while 03h is set logs
    // 03h.
    guest.pc.log_service({al}, guest.pc.memory().read(video_mode_byte));
}

// The functions that name a page in BH work on the screen for the page on
// view and on video memory for another; a page from 8 up is not written.
template <typename Work>
void on_page(Guest& guest, uint8_t page, Work&& work) {
    devices::PcMachine& machine = guest.pc.machine();
    // The work is not run at all here, so a caller that wants a result must have one ready
    // beforehand, as the read-cell function does.
    if (page >= pc::text_pages) return;
    if (page == machine.shown_page()) {
        work(guest.pc.screen());
        return;
    }
    // The other page is worked on as a screen of its own, with as many rows as the one on view,
    // and keep_page then puts it back; without that step the change would be lost.
    devices::TextScreen hidden = machine.hidden_page(page, guest.pc.screen().rows());
    work(hidden);
    machine.keep_page(page, hidden);
}

// 09h and 0Ah: `count` cells from the cursor on, the cursor left where it is.
void write_cells(devices::TextScreen& screen, uint8_t character, std::optional<uint8_t> attribute, uint16_t count) {
    // Cells are counted along the rows, so a run goes on from the end of one row to the start of
    // the next and stops at the end of the screen. On 25 rows of 80, row 24 and column 78 give
    // 1998 against an end of 2000, so a count of 5 writes two cells.
    uint32_t at = uint32_t{screen.cursor_row()} * devices::TextScreen::columns + screen.cursor_column();
    const uint32_t end = uint32_t{screen.rows()} * devices::TextScreen::columns;
    for (uint16_t i = 0; i < count && at < end; ++i, ++at) {
        const auto row = static_cast<uint8_t>(at / devices::TextScreen::columns);
        const auto column = static_cast<uint8_t>(at % devices::TextScreen::columns);
        const devices::Cell old = screen.cell(row, column);
        // Without an attribute, as for 0Ah, the cell keeps the one it had.
        screen.set_cell(row, column, devices::Cell{character, attribute.value_or(old.attribute)});
    }
}

// 13h: the text at ES:BP, as characters or character and attribute pairs;
// CR, LF, BS and BEL act as in teletype output.
void write_string(Guest& guest) {
    guest.pc.begin_service(Op::video_write_string);
    Registers& r = guest.registers;
    const uint8_t mode = low(r.get(Reg::ax));
    const uint8_t page = high(r.get(Reg::bx));
    const uint8_t attribute = low(r.get(Reg::bx));
    const uint16_t count = r.get(Reg::cx);
    const uint16_t dx = r.get(Reg::dx);
    const uint16_t segment = r.get(Reg::es);
    const uint16_t offset = r.get(Reg::bp);
    on_page(guest, page, [&](devices::TextScreen& screen) {
        // Saved before the cursor moves to DX, for the modes that must leave it where it was.
        const uint8_t row = screen.cursor_row();
        const uint8_t column = screen.cursor_column();
        screen.set_cursor(high(dx), low(dx));
        const bool pairs = mode & string_has_attributes;
        for (uint16_t i = 0; i < count; ++i) {
            // A pair takes two bytes, so the third one (i = 2) starts at offset + 4. The cast
            // wraps the offset within the segment, as 16-bit addressing does: after FFFFh comes
            // 0000h.
            const uint16_t at = static_cast<uint16_t>(offset + (pairs ? 2 * i : i));
            const uint8_t character = guest.memory.byte(segment, at);
            const uint8_t cell_attribute = pairs ? guest.memory.byte(segment, static_cast<uint16_t>(at + 1)) : attribute;
            // put takes no attribute, so the cell under the cursor is written with its attribute
            // first, before put can move the cursor on. Codes below 20h go to put alone, since
            // they act rather than show. The bounds are checked because DX may name a place off
            // the screen.
            if (character >= ' ' && screen.cursor_row() < screen.rows() &&
                screen.cursor_column() < devices::TextScreen::columns)
                screen.set_cell(screen.cursor_row(), screen.cursor_column(), devices::Cell{character, cell_attribute});
            screen.put(character);
        }
        if (!(mode & string_moves_cursor)) screen.set_cursor(row, column);
    });
    guest.pc.log_service({mode, page, attribute, count, high(dx), low(dx)}, 0);
}

// The BIOS answers from the page's cursor word in its data area.
void get_cursor(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t page = high(r.get(Reg::bx));
    // A page that does not exist has no cursor word, so it reads as row 0, column 0.
    if (page >= pc::text_pages) {
        r.set(Reg::dx, 0);
    } else {
        // The column is the word's low byte and the row its high byte, the same layout as DX: row
        // 5, column 10 gives 050Ah.
        const uint16_t word = pc::bda_cursor_word(page);
        const uint8_t column = guest.pc.bda_byte(word);
        const uint8_t row = guest.pc.bda_byte(static_cast<uint16_t>(word + 1));
        r.set(Reg::dx, pc::word_of(row, column));
    }
    // The shape comes from the screen on view, whichever page BH names.
    r.set(Reg::cx, guest.pc.screen().cursor_shape());
}

}  // namespace

// Sets the data area and the pages as a program expects to find them, without a service being
// begun or logged.
void start_video(sim::SimPc& pc) {
    keep_mode(pc.memory(), pc::text_mode_80x25);
    pc.machine().reset_pages(pc.screen(), false);
}

void serve_video(Guest& guest) {
    Registers& r = guest.registers;
    // The arguments are copied before a function puts its answer in the registers; the get-mode
    // function still needs the old BL after it has set AX.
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
    case pc::video_set_mode:
        set_mode(guest, low(ax));
        return;
    case pc::video_cursor_shape:
        guest.pc.begin_service(Op::video_cursor_shape);
        guest.pc.screen().set_cursor_shape(high(cx), low(cx));
        guest.pc.log_service({high(cx), low(cx)}, 0);
        return;
    case pc::video_select_page:
        // Unlike a page number given to on_page, which is passed over quietly, a page that cannot
        // be put on view ends the run.
        if (low(ax) >= pc::text_pages) {
            char text[112];
            snprintf(text, sizeof text,
                     "INT 10h function 05h: page %02Xh is not provided, the text modes have pages 0-7 (at ",
                     low(ax));
            guest.run.end_with(RunEnd::fault, Fault::unsupported, text + guest.run.where() + ")");
            return;
        }
        guest.pc.begin_service(Op::video_select_page);
        guest.pc.machine().show_page(guest.pc.screen(), low(ax));
        guest.pc.log_service({low(ax)}, 0);
        return;
    case pc::video_read_cell: {
        guest.pc.begin_service(Op::video_read_cell);
        // This is the answer when the page does not exist or its cursor is off the screen, as the
        // work below then leaves it alone.
        devices::Cell cell = devices::TextScreen::blank_cell;
        on_page(guest, high(bx), [&](const devices::TextScreen& screen) {
            if (screen.cursor_row() < screen.rows() && screen.cursor_column() < devices::TextScreen::columns)
                cell = screen.cell(screen.cursor_row(), screen.cursor_column());
        });
        // The attribute goes in AH and the character in AL: an "A" in attribute 07h gives 0741h.
        r.set(Reg::ax, pc::word_of(cell.attribute, cell.character));
        guest.pc.log_service({high(bx)}, r.get(Reg::ax));
        return;
    }
    case pc::video_write_cell:
        guest.pc.begin_service(Op::video_write_cell);
        on_page(guest, high(bx), [&](devices::TextScreen& screen) { write_cells(screen, low(ax), low(bx), cx); });
        guest.pc.log_service({low(ax), high(bx), low(bx), cx}, 0);
        return;
    case pc::video_write_char:
        guest.pc.begin_service(Op::video_write_char);
        // BL is neither used nor logged, as this function takes no attribute.
        on_page(guest, high(bx),
                [&](devices::TextScreen& screen) { write_cells(screen, low(ax), std::nullopt, cx); });
        guest.pc.log_service({low(ax), high(bx), cx}, 0);
        return;
    case pc::video_teletype:
        guest.pc.begin_service(Op::video_teletype);
        on_page(guest, high(bx), [&](devices::TextScreen& screen) { screen.put(low(ax)); });
        guest.pc.log_service({low(ax), high(bx)}, 0);
        return;
    case pc::video_get_mode:
        guest.pc.begin_service(Op::video_get_mode);
        // AH is the column count and AL the mode: 80 columns in mode 03h give 5003h.
        r.set(Reg::ax, pc::word_of(devices::TextScreen::columns, guest.pc.memory().read(video_mode_byte)));
        // The page goes in BH alone; BL is given back as it was.
        r.set(Reg::bx, pc::word_of(guest.pc.machine().shown_page(), low(bx)));
        guest.pc.log_service({}, r.get(Reg::ax));
        return;
    case pc::video_write_string:
        write_string(guest);
        return;
    default:
        break;
    }
    not_provided(guest, pc::video_interrupt, high(ax));
}

}  // namespace rmkit::emu::detail
