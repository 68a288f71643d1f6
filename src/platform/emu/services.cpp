/*
 * Answers a program's INT instructions: serve_interrupt picks the service by interrupt number, and
 * the service picks the function by AH. Each function takes its arguments from the Machine's
 * registers, calls the SimPc or the Machine, and puts results back into registers and flags, where
 * the program finds them when it goes on. A number or function without a case ends the run as an
 * unsupported fault. No state is kept here between calls; handles and vectors live in the Machine,
 * keys and the BIOS data in the SimPc.
 */
#include "platform/emu/services.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/pc_services.h"
#include <rmkit/platform/pc_map.h>

namespace rmkit::emu::detail {

namespace {

using namespace pc;

constexpr uint16_t cursor_shape = 0x0607;   // the colour adapter's underline cursor
constexpr uint32_t segment_bytes = 0x10000;

uint8_t high(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
uint8_t low(uint16_t word) { return static_cast<uint8_t>(word); }

// Gives for example "INT 21h function 30h is not provided (at 1234:0100)". The function is left
// out when the interrupt itself is unknown, as AH then has no known meaning. It only records the
// ending and returns, so callers must do nothing more afterwards.
void not_provided(Machine& machine, uint8_t number, std::optional<uint8_t> function) {
    char text[64];
    if (function) {
        snprintf(text, sizeof text, "INT %02Xh function %02Xh is not provided (at ", number, *function);
    } else {
        snprintf(text, sizeof text, "INT %02Xh is not provided (at ", number);
    }
    machine.end_with(RunEnd::fault, Fault::unsupported, text + machine.where() + ")");
}

// INT 21h 3Fh: BX is the handle, CX the count, DS:DX the buffer.
void handle_read(Machine& machine) {
    const uint16_t handle = machine.reg(UC_X86_REG_BX);
    const uint16_t count = machine.reg(UC_X86_REG_CX);
    const uint16_t segment = machine.reg(UC_X86_REG_DS);
    const uint16_t offset = machine.reg(UC_X86_REG_DX);
    const uint32_t begin = linear_of(segment, offset);
    const uint32_t segment_begin = machine.psp_linear();
    // bytes_at gives a bare pointer into the simulated megabyte, so the whole buffer is checked
    // before one is made. With the segment at 10000h, 100h bytes at 1FF00h just fit and 101h are
    // refused. The sums are 32 bits wide and cannot wrap.
    if (begin < segment_begin || begin + count > segment_begin + segment_bytes) {
        machine.end_with(RunEnd::fault, Fault::outside_segment,
                         "a read of standard input into memory outside the program's segment, at " +
                             machine.where());
        return;
    }
    const uint16_t resolved = machine.resolve_handle(handle);
    machine.set_reg(UC_X86_REG_AX, machine.pc().handle_read(resolved, machine.bytes_at(segment, offset), count));
    // Carry reports an error for a handle that does not lead to standard input, once duplicates
    // are resolved.
    machine.set_flag(carry_flag, resolved != stdin_handle);
}

// The buffer may lie outside the program's segment here, since it is only read. It is copied byte
// by byte through byte_at because a wrapped buffer is not contiguous: offset FFFEh with 4 bytes
// takes FFFEh, FFFFh, 0 and 1.
void handle_write(Machine& machine) {
    const uint16_t handle = machine.reg(UC_X86_REG_BX);
    const uint16_t count = machine.reg(UC_X86_REG_CX);
    const uint16_t segment = machine.reg(UC_X86_REG_DS);
    const uint16_t offset = machine.reg(UC_X86_REG_DX);
    // The bytes wrap at the segment's end, as the offset does.
    std::vector<uint8_t> bytes(count);
    for (uint16_t i = 0; i < count; ++i)
        bytes[i] = machine.byte_at(segment, static_cast<uint16_t>(offset + i));
    machine.pc().handle_write(machine.resolve_handle(handle), bytes.data(), count);
    // The program is told that all its bytes were written, whatever the handle.
    machine.set_reg(UC_X86_REG_AX, count);
    machine.set_flag(carry_flag, false);
}

void dos(Machine& machine) {
    const uint16_t ax = machine.reg(UC_X86_REG_AX);
    switch (high(ax)) {
    case dos_char_out: {
        const uint8_t character = low(machine.reg(UC_X86_REG_DX));
        machine.pc().char_out(character);
        // DOS leaves the character written in AL; AH keeps the function number.
        machine.set_reg(UC_X86_REG_AX, word_of(high(ax), character));
        return;
    }
    case dos_set_vector:
        // Packed as the Machine keeps vectors: DS 1234h and DX 0100h give 12340100h. The get
        // function below splits it the same way into ES:BX.
        machine.set_vector(low(ax), uint32_t{machine.reg(UC_X86_REG_DS)} << 16 | machine.reg(UC_X86_REG_DX));
        return;
    case dos_get_vector: {
        const uint32_t handler = machine.vector(low(ax));
        machine.set_reg(UC_X86_REG_ES, static_cast<uint16_t>(handler >> 16));
        machine.set_reg(UC_X86_REG_BX, static_cast<uint16_t>(handler));
        return;
    }
    case dos_handle_read:
        handle_read(machine);
        return;
    case dos_handle_write:
        handle_write(machine);
        return;
    case dos_force_duplicate:
        machine.duplicate_handle(machine.reg(UC_X86_REG_BX), machine.reg(UC_X86_REG_CX));
        machine.set_flag(carry_flag, false);
        return;
    case dos_terminate:
        // Relies on terminate not coming back; otherwise control would run on into the default.
        machine.pc().terminate(low(ax));
    default:
        not_provided(machine, dos_interrupt, high(ax));
    }
}

void keyboard(Machine& machine) {
    const uint8_t function = high(machine.reg(UC_X86_REG_AX));
    switch (function) {
    case kbd_read:
        machine.set_reg(UC_X86_REG_AX, machine.pc().key_read().value);
        return;
    case kbd_status: {
        const bool ready = machine.pc().key_ready();
        // Looks at the first key without taking it, so a later read still gets it. With no key
        // waiting AX stays as it was and the zero flag is set.
        if (ready) machine.set_reg(UC_X86_REG_AX, machine.pc().keys().front().value);
        machine.set_flag(zero_flag, !ready);
        return;
    }
    default:
        not_provided(machine, keyboard_interrupt, function);
    }
}

void video(Machine& machine) {
    const uint16_t ax = machine.reg(UC_X86_REG_AX);
    const uint16_t bx = machine.reg(UC_X86_REG_BX);
    const uint16_t cx = machine.reg(UC_X86_REG_CX);
    const uint16_t dx = machine.reg(UC_X86_REG_DX);
    switch (high(ax)) {
    case video_set_cursor:
        machine.pc().cursor_set(high(bx), high(dx), low(dx));
        return;
    case video_get_cursor: {
        // The BIOS answers from the page's cursor word in its data area.
        if (high(bx) >= pc::text_pages) {
            // A page that does not exist has no cursor word to read, so row and column are 0.
            machine.set_reg(UC_X86_REG_DX, 0);
        } else {
            const uint16_t word = pc::bda_cursor_word(high(bx));
            // The column is the low byte and the row the high one: 0A05h is row 10, column 5.
            const uint8_t column = machine.pc().bda_byte(word);
            const uint8_t row = machine.pc().bda_byte(static_cast<uint16_t>(word + 1));
            machine.set_reg(UC_X86_REG_DX, word_of(row, column));
        }
        machine.set_reg(UC_X86_REG_CX, cursor_shape);
        return;
    }
    case video_scroll_up:
        // CX holds the upper left corner and DX the lower right, rows in the high bytes; AL is the
        // number of lines and BH the attribute.
        machine.pc().window_blank(low(ax), high(bx), ScreenWindow{high(cx), low(cx), high(dx), low(dx)});
        return;
    default:
        not_provided(machine, video_interrupt, high(ax));
    }
}

void time_of_day(Machine& machine) {
    const uint8_t function = high(machine.reg(UC_X86_REG_AX));
    if (function != time_read_ticks) {
        not_provided(machine, time_interrupt, function);
        return;
    }
    const uint32_t ticks = machine.pc().bda_dword(pc::bda_tick_count);
    const uint8_t midnight = machine.pc().bda_byte(pc::bda_midnight_flag);
    // The count is split over CX:DX, so 00123456h gives CX 0012h and DX 3456h. AX is written
    // whole: AL gets the midnight flag and AH becomes 0.
    machine.set_reg(UC_X86_REG_CX, static_cast<uint16_t>(ticks >> 16));
    machine.set_reg(UC_X86_REG_DX, static_cast<uint16_t>(ticks));
    machine.set_reg(UC_X86_REG_AX, midnight);
}

}  // namespace

void serve_interrupt(Machine& machine, uint8_t number) {
    switch (number) {
    case dos_end_interrupt:
    case dos_break_interrupt:   // DOS's own handler ends the program as INT 20h does
        machine.pc().terminate(0);
    case dos_interrupt:
        dos(machine);
        return;
    case keyboard_interrupt:
        keyboard(machine);
        return;
    case video_interrupt:
        video(machine);
        return;
    case time_interrupt:
        time_of_day(machine);
        return;
    default:
        not_provided(machine, number, std::nullopt);
    }
}

}  // namespace rmkit::emu::detail
