// The MC146818-compatible clock chip behind ports 70h/71h: its register
// numbers, the bits of its status registers and of the index port, and the
// values the PC's BIOS leaves in them.
#pragma once

#include <stdint.h>

namespace rmkit::pc::cmos {

inline constexpr uint8_t reg_seconds = 0x00;
inline constexpr uint8_t reg_seconds_alarm = 0x01;
inline constexpr uint8_t reg_minutes = 0x02;
inline constexpr uint8_t reg_minutes_alarm = 0x03;
inline constexpr uint8_t reg_hours = 0x04;
inline constexpr uint8_t reg_hours_alarm = 0x05;
inline constexpr uint8_t reg_day_of_week = 0x06;
inline constexpr uint8_t reg_day_of_month = 0x07;
inline constexpr uint8_t reg_month = 0x08;
inline constexpr uint8_t reg_year = 0x09;
inline constexpr uint8_t reg_a = 0x0A;   // the first register past the clock's ten
inline constexpr uint8_t reg_b = 0x0B;
inline constexpr uint8_t reg_c = 0x0C;
inline constexpr uint8_t reg_d = 0x0D;
inline constexpr uint8_t reg_century = 0x32;   // battery-backed RAM on the AT
inline constexpr uint8_t register_count = 64;

inline constexpr uint8_t a_uip = 0x80;       // update in progress
inline constexpr uint8_t a_default = 0x26;   // 32.768 kHz divider, 1024 Hz rate
inline constexpr uint8_t b_set = 0x80;       // updates halted
inline constexpr uint8_t b_update_irq = 0x10;   // UIE
inline constexpr uint8_t b_binary = 0x04;    // DM: binary instead of BCD
inline constexpr uint8_t b_24_hour = 0x02;
inline constexpr uint8_t b_default = b_24_hour;
inline constexpr uint8_t c_irq = 0x80;            // IRQF
inline constexpr uint8_t c_update_ended = 0x10;   // UF
inline constexpr uint8_t d_valid = 0x80;          // VRT: battery good
inline constexpr uint8_t hour_pm = 0x80;          // in 12-hour mode

inline constexpr uint8_t index_select_mask = 0x7F;   // port 70h bits 0-6
inline constexpr uint8_t index_nmi_off = 0x80;       // port 70h bit 7

}  // namespace rmkit::pc::cmos
