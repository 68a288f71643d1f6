// The DOS and BIOS services the DOS provider, its runtime and the CPU
// emulator's runner call or answer: each interrupt's number and its
// functions' numbers (in AH), and the way byte arguments pair up in one
// register.
#pragma once

#include <stdint.h>

namespace rmkit::pc {

// DOS (INT 21h).
inline constexpr uint8_t dos_interrupt = 0x21;
inline constexpr uint8_t dos_char_out = 0x02;
inline constexpr uint8_t dos_set_vector = 0x25;   // AL = interrupt, DS:DX = handler
inline constexpr uint8_t dos_get_vector = 0x35;   // AL = interrupt; ES:BX = handler
inline constexpr uint8_t dos_set_search_record = 0x1A;   // DS:DX = the record
inline constexpr uint8_t dos_get_search_record = 0x2F;   // ES:BX = the record
inline constexpr uint8_t dos_create = 0x3C;              // DS:DX = path, CX = attributes
inline constexpr uint8_t dos_open = 0x3D;                // DS:DX = path, AL = access
inline constexpr uint8_t dos_close = 0x3E;               // BX = handle
inline constexpr uint8_t dos_handle_read = 0x3F;
inline constexpr uint8_t dos_handle_write = 0x40;
inline constexpr uint8_t dos_delete = 0x41;              // DS:DX = path
inline constexpr uint8_t dos_seek = 0x42;                // BX, CX:DX = offset, AL = origin; DX:AX = place
inline constexpr uint8_t dos_attributes = 0x43;          // AL = 00h: DS:DX = path; CX = attributes
inline constexpr uint8_t dos_attributes_get = 0x00;
inline constexpr uint8_t dos_rename = 0x56;              // DS:DX = from, ES:DI = to
inline constexpr uint8_t dos_date = 0x57;                // AL = 00h: BX; CX = time, DX = date
inline constexpr uint8_t dos_date_get = 0x00;
inline constexpr uint8_t dos_find_first = 0x4E;          // DS:DX = pattern, CX = attributes
inline constexpr uint8_t dos_find_next = 0x4F;
// The search record a program starts with: PSP offset 80h, over its tail.
inline constexpr uint16_t dos_default_search_record = 0x80;
inline constexpr uint8_t dos_force_duplicate = 0x46;   // BX = handle, CX = the handle made its copy
inline constexpr uint8_t dos_terminate = 0x4C;    // AL = exit status

// INT 20h ends the program with status 0. DOS raises INT 23h on a Ctrl-C
// or Ctrl-Break it sees during a console call; its own handler ends the
// program with status 0. DOS restores INT 22h-24h from the program segment
// prefix whenever a program ends, and no other vector.
inline constexpr uint8_t dos_end_interrupt = 0x20;
// The processor's single step, breakpoint (INT3) and overflow (INTO), whose
// handlers under DOS return at once.
inline constexpr uint8_t single_step_interrupt = 0x01;
inline constexpr uint8_t breakpoint_interrupt = 0x03;
inline constexpr uint8_t overflow_interrupt = 0x04;
inline constexpr uint8_t dos_break_interrupt = 0x23;
inline constexpr uint8_t dos_first_restored_vector = 0x22;
inline constexpr uint8_t dos_last_restored_vector = 0x24;

// BIOS video (INT 10h), keyboard (INT 16h) and time of day (INT 1Ah).
inline constexpr uint8_t video_interrupt = 0x10;
inline constexpr uint8_t video_set_cursor = 0x02;
inline constexpr uint8_t video_get_cursor = 0x03;
inline constexpr uint8_t video_scroll_up = 0x06;
inline constexpr uint8_t keyboard_interrupt = 0x16;
inline constexpr uint8_t kbd_read = 0x00;
inline constexpr uint8_t kbd_status = 0x01;
inline constexpr uint8_t time_interrupt = 0x1A;
inline constexpr uint8_t time_read_ticks = 0x00;

// AH = function and AL = argument, DH = row and DL = column, and so on.
constexpr uint16_t word_of(uint8_t high, uint8_t low = 0) {
    return static_cast<uint16_t>((high << 8) | low);
}

}  // namespace rmkit::pc
