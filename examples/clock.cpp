// A clock on the text screen: date and time from the CMOS clock, shown as
// their BCD digits, and the BIOS tick count, updated as they change until a
// key is pressed.
#include <stdint.h>

#include <rmkit/clock/cmos.h>
#include <rmkit/clock/timing.h>
#include <rmkit/console/console.h>
#include <rmkit/console/screen.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/cmos_registers.h>
#include "examples.h"
#include <rmkit/platform/port.h>

namespace {

using rmkit::con_write_text;

using namespace rmkit::pc::cmos;
// With bit 7 set a clock register is read at once, without waiting for the
// end of an update cycle.
constexpr uint8_t no_wait = index_nmi_off;

constexpr uint8_t first_row = 10;
constexpr uint8_t label_column = 30;
constexpr uint8_t hint_row = 14;
constexpr uint8_t end_row = 16;

struct ClockReading {
    uint8_t century, year, month, day, hours, minutes, seconds;
    uint32_t ticks;
    bool operator==(const ClockReading&) const = default;
};

uint8_t register_value(uint8_t index) { return static_cast<uint8_t>(rmkit::hw_read_cmos(index)); }

// A waiting read of a clock register keeps interrupts off for up to a
// second, and the tick count would fall behind by that much. Instead the
// registers are read without waiting, right after status A has said that no
// update is near: once update-in-progress reads 0 the clock leaves its
// registers alone for at least 244 us, far longer than these reads take.
bool read_clock(ClockReading& reading) {
    if (register_value(reg_a) & a_uip) return false;
    reading.seconds = register_value(reg_seconds | no_wait);
    reading.minutes = register_value(reg_minutes | no_wait);
    reading.hours = register_value(reg_hours | no_wait);
    reading.day = register_value(reg_day_of_month | no_wait);
    reading.month = register_value(reg_month | no_wait);
    reading.year = register_value(reg_year | no_wait);
    reading.century = register_value(reg_century);
    reading.ticks = rmkit::hw_tick_count();
    return true;
}

void write_bcd(uint8_t value) {
    char digits[3];
    rmkit::cvt_hex8(value, digits);
    con_write_text(digits);
}

void write_field_line(uint8_t row, const char* label) {
    rmkit::scr_set_cursor(row, label_column);
    con_write_text(label);
}

void show(const ClockReading& reading) {
    write_field_line(first_row, "Date   ");
    write_bcd(reading.century);
    write_bcd(reading.year);
    con_write_text("-");
    write_bcd(reading.month);
    con_write_text("-");
    write_bcd(reading.day);

    write_field_line(first_row + 1, "Time   ");
    write_bcd(reading.hours);
    con_write_text(":");
    write_bcd(reading.minutes);
    con_write_text(":");
    write_bcd(reading.seconds);

    write_field_line(first_row + 2, "Ticks  ");
    char ticks[12];
    rmkit::cvt_dec32(static_cast<int32_t>(reading.ticks), ticks);
    con_write_text(ticks);
    con_write_text("   ");   // the count has fewer digits after midnight
}

}  // namespace

void clock_main() {
    rmkit::scr_clear();
    write_field_line(hint_row, "Press a key to end");
    rmkit::PlatformPort& port = rmkit::platform();
    ClockReading shown{};
    ClockReading now{};
    while (port.key_ready() == rmkit::WaitingKey::none) {
        if (read_clock(now) && !(now == shown)) {
            show(now);
            shown = now;
        }
    }
    port.key_read();   // the key that ended the clock goes no further
    rmkit::scr_set_cursor(end_row, 0);
}
