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
// Console input and output.
inline constexpr uint8_t dos_char_in_echo = 0x01;   // AL = character, echoed
inline constexpr uint8_t dos_direct_console = 0x06; // DL = FFh: input, ZF = none; else output DL
inline constexpr uint8_t dos_direct_input = 0xFF;
inline constexpr uint8_t dos_char_in_raw = 0x07;    // AL = character, no echo, no Ctrl-C check
inline constexpr uint8_t dos_char_in = 0x08;        // AL = character, no echo
inline constexpr uint8_t dos_string_out = 0x09;     // DS:DX = text ended by '$'
inline constexpr uint8_t dos_string_end = '$';
inline constexpr uint8_t dos_line_in = 0x0A;        // DS:DX = size, count, text and CR
inline constexpr uint8_t dos_input_status = 0x0B;   // AL = FFh when a character waits
inline constexpr uint8_t dos_flush_input = 0x0C;    // AL = the input function to call after
inline constexpr uint8_t dos_char_waiting = 0xFF;
// System, drive and directory, date and time.
inline constexpr uint8_t dos_current_drive = 0x19;  // AL = drive, 0 = A:
inline constexpr uint8_t dos_get_date = 0x2A;       // CX year, DH month, DL day, AL weekday
inline constexpr uint8_t dos_set_date = 0x2B;       // CX DH DL as 2Ah; AL = 0 or FFh
inline constexpr uint8_t dos_get_time = 0x2C;       // CH hour, CL minute, DH second, DL 1/100
inline constexpr uint8_t dos_set_time = 0x2D;       // as 2Ch; AL = 0 or FFh
inline constexpr uint8_t dos_invalid_setting = 0xFF;
inline constexpr uint8_t dos_get_version = 0x30;    // AL major, AH minor, BH OEM, BL:CX serial
inline constexpr uint8_t dos_break_check = 0x33;    // AL 00h get DL, 01h set DL, 05h boot drive
inline constexpr uint8_t dos_ioctl = 0x44;          // AL 00h: BX = handle, DX = device information
inline constexpr uint8_t dos_ioctl_get_info = 0x00;
inline constexpr uint8_t dos_current_directory = 0x47;   // DL drive (0 = current), DS:SI = 64 bytes
inline constexpr uint8_t dos_allocate = 0x48;       // BX paragraphs; AX segment or BX largest
inline constexpr uint8_t dos_free = 0x49;           // ES segment
inline constexpr uint8_t dos_resize = 0x4A;         // ES segment, BX paragraphs; BX largest
inline constexpr uint8_t dos_get_psp = 0x62;        // BX = the program segment prefix
// Device information of a handle (44h 00h): a device, and which.
inline constexpr uint16_t device_is_device = 0x0080;
inline constexpr uint16_t device_character = 0x8000;   // the driver's attribute: a character device
inline constexpr uint16_t device_console_input = 0x0001;
inline constexpr uint16_t device_console_output = 0x0002;
inline constexpr uint16_t device_not_eof = 0x0040;   // a device's input not at its end
inline constexpr uint16_t device_fast_output = 0x0010;   // the console's INT 29h
inline constexpr uint16_t device_output_until_busy = 0x2000;   // PRN
inline constexpr uint16_t file_not_written = 0x0040;
inline constexpr uint16_t device_null = 0x0004;
// DOS's error codes (AX with the carry flag set).
inline constexpr uint16_t dos_error_invalid_function = 1;
inline constexpr uint16_t dos_error_invalid_drive = 15;
inline constexpr uint16_t dos_error_insufficient_memory = 8;
inline constexpr uint16_t dos_error_invalid_block = 9;
// Services of DOS's own (INT 28h idle, INT 29h fast console output,
// INT 2Fh multiplex) and of the BIOS's equipment list and memory size.
inline constexpr uint8_t dos_idle_interrupt = 0x28;
inline constexpr uint8_t dos_fast_out_interrupt = 0x29;   // AL = character
inline constexpr uint8_t multiplex_interrupt = 0x2F;      // AL = 00h: nothing installed
inline constexpr uint8_t equipment_interrupt = 0x11;
inline constexpr uint8_t memory_size_interrupt = 0x12;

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
inline constexpr uint8_t video_set_mode = 0x00;      // AL mode; 3 = 80 x 25 colour text
inline constexpr uint8_t video_cursor_shape = 0x01;  // CH first line, CL last
inline constexpr uint8_t video_select_page = 0x05;   // AL page
inline constexpr uint8_t video_read_cell = 0x08;     // BH page; AH attribute, AL character
inline constexpr uint8_t video_write_cell = 0x09;    // AL character, BH page, BL attribute, CX count
inline constexpr uint8_t video_write_char = 0x0A;    // AL character, BH page, CX count
inline constexpr uint8_t video_teletype = 0x0E;      // AL character, BH page
inline constexpr uint8_t video_get_mode = 0x0F;      // AL mode, AH columns, BH page
inline constexpr uint8_t video_write_string = 0x13;  // AL mode, BH page, BL attribute, CX count, DH:DL, ES:BP
inline constexpr uint8_t text_mode_40x25_grey = 0x00;
inline constexpr uint8_t text_mode_40x25 = 0x01;
inline constexpr uint8_t text_mode_80x25_grey = 0x02;
inline constexpr uint8_t text_mode_80x25 = 0x03;
inline constexpr uint8_t text_mode_mono = 0x07;    // the monochrome adapter's, at B000:0000
inline constexpr uint8_t keyboard_interrupt = 0x16;
inline constexpr uint8_t kbd_read = 0x00;
inline constexpr uint8_t kbd_status = 0x01;
inline constexpr uint8_t kbd_shift_flags = 0x02;     // AL = the data area's shift flags
inline constexpr uint8_t kbd_read_enhanced = 0x10;
inline constexpr uint8_t kbd_status_enhanced = 0x11;
inline constexpr uint8_t time_interrupt = 0x1A;
inline constexpr uint8_t time_read_ticks = 0x00;
inline constexpr uint8_t time_read_rtc_time = 0x02;  // CH hour, CL minute, DH second (BCD), DL DST
inline constexpr uint8_t time_read_rtc_date = 0x04;  // CH century, CL year, DH month, DL day (BCD)

// AH = function and AL = argument, DH = row and DL = column, and so on.
constexpr uint16_t word_of(uint8_t high, uint8_t low = 0) {
    return static_cast<uint16_t>((high << 8) | low);
}

}  // namespace rmkit::pc
