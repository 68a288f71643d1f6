// Where a PC/AT keeps what the toolkit and its providers reach: I/O ports,
// offsets in the BIOS data area and in a program's segment prefix. The clock
// chip's registers are in cmos_registers.h.
#pragma once

#include <stdint.h>

namespace rmkit::pc {

// Real-mode memory: a segment is the 64 KiB from segment * 16 on (SegAddr),
// and the processor reaches one megabyte (past it with the A20 line on).
inline constexpr uint32_t segment_bytes = 0x10000;
inline constexpr uint32_t megabyte = 0x100000;
inline constexpr uint16_t paragraph_bytes = 16;   // the step of one segment to the next

// The interrupt vector table at 0000:0000: a far pointer (offset, then
// segment) for each interrupt number.
inline constexpr uint16_t vector_count = 256;
inline constexpr uint16_t vector_bytes = 4;
inline constexpr uint16_t vector_table_bytes = vector_count * vector_bytes;

inline constexpr uint16_t timer_channel_0_port = 0x40;   // channels 0-2 at 40h-42h
inline constexpr uint16_t timer_control_port = 0x43;     // the timer's control word
inline constexpr uint16_t keyboard_data_port = 0x60;     // the controller's output buffer
inline constexpr uint16_t system_control_b_port = 0x61;
inline constexpr uint8_t speaker_gate_bit = 0x01;         // port 61h bit 0, the interval timer's channel 2 gate
inline constexpr uint8_t refresh_toggle_bit = 0x10;       // port 61h bit 4, flips every 15.085 us
inline constexpr uint8_t speaker_output_bit = 0x20;       // port 61h bit 5, channel 2's output, read-only
inline constexpr uint16_t keyboard_status_port = 0x64;   // the controller's status
inline constexpr uint16_t cmos_index_port = 0x70;         // bits 0-6 register, bit 7 holds off NMI
inline constexpr uint16_t cmos_data_port = 0x71;          // the register selected last

inline constexpr uint16_t bios_data_segment = 0x0040;   // right after the vector table
inline constexpr uint16_t bios_data_area_bytes = 0x100;
inline constexpr uint16_t bda_shift_flags = 0x17;     // Shift, Ctrl, Alt held; the locks and Insert on
inline constexpr uint16_t bda_video_mode = 0x49;      // the mode INT 10h 00h set last
inline constexpr uint16_t bda_text_columns = 0x4A;    // word: the mode's columns
inline constexpr uint16_t bda_page_start = 0x4E;      // word: the shown page's offset in video memory
inline constexpr uint16_t bda_cursor_column = 0x50;   // page 0's cursor word: column, then row
inline constexpr uint16_t bda_cursor_row = 0x51;      // pages 1-7's words follow, to 005Fh
inline constexpr uint16_t bda_cursor_word_bytes = 2;
constexpr uint16_t bda_cursor_word(uint8_t page) {   // the offset of a page's column byte
    return static_cast<uint16_t>(bda_cursor_column + page * bda_cursor_word_bytes);
}
inline constexpr uint8_t normal_text_attribute = 0x07;   // light grey on black
inline constexpr uint8_t text_pages = 8;              // of the 80-column text modes
inline constexpr uint8_t shown_text_page = 0;         // the page the screen shows after start-up
inline constexpr uint16_t bda_active_page = 0x62;     // the page INT 10h 05h showed last
inline constexpr uint16_t bda_tick_count = 0x6C;      // dword: timer ticks since midnight
inline constexpr uint16_t bda_midnight_flag = 0x70;   // set when the count passes midnight

// Bits of the processor's flags word.
inline constexpr uint16_t flags_carry = 0x0001;
inline constexpr uint16_t flags_reserved_one = 0x0002;   // bit 1 always reads as 1
inline constexpr uint16_t flags_parity = 0x0004;
inline constexpr uint16_t flags_auxiliary_carry = 0x0010;
inline constexpr uint16_t flags_zero = 0x0040;
inline constexpr uint16_t flags_sign = 0x0080;
inline constexpr uint16_t flags_trap = 0x0100;
inline constexpr uint16_t flags_interrupt_enable = 0x0200;
inline constexpr uint16_t flags_direction = 0x0400;
inline constexpr uint16_t flags_overflow = 0x0800;

// The opcode of INT n, followed by n.
inline constexpr uint8_t int_opcode = 0xCD;

// The processor's interrupt for a DIV or IDIV by zero or with a quotient too
// large; its vector, like any, is a far pointer at 4 * number in segment 0.
inline constexpr uint8_t divide_error_interrupt = 0x00;
// Called by the BIOS's timer interrupt on each tick (about 18.2 a second),
// before the BIOS tells the interrupt controller the interrupt is served.
inline constexpr uint8_t timer_tick_interrupt = 0x1C;
// The interrupt controller's command port, and the command that ends the
// interrupt in service (a non-specific end of interrupt).
inline constexpr uint16_t interrupt_controller_port = 0x20;
inline constexpr uint8_t end_of_interrupt = 0x20;

// The colour text modes' video memory: the pages one after another, each
// cell a character byte and an attribute byte, 80 cells a row.
inline constexpr uint16_t text_video_segment = 0xB800;
inline constexpr uint16_t text_cell_bytes = 2;
inline constexpr uint8_t text_columns = 80;
inline constexpr uint16_t text_page_bytes = 0x1000;   // an 80x25 page's 4000 bytes, rounded up
constexpr uint16_t text_page_offset(uint8_t page) { return static_cast<uint16_t>(page * text_page_bytes); }
inline constexpr uint32_t text_video_bytes = uint32_t{text_pages} * text_page_bytes;

// The program segment prefix lies at offset 0 of a .COM's one segment; the
// image follows it, and the program starts at its first byte.
inline constexpr uint16_t psp_memory_end = 0x02;     // the segment past the program's memory
inline constexpr uint16_t psp_command_tail = 0x80;   // length byte, then the tail and its CR
inline constexpr uint16_t psp_bytes = 0x100;
inline constexpr uint16_t com_start = psp_bytes;

}  // namespace rmkit::pc
