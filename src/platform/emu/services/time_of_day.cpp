// INT 1Ah: the BIOS's time-of-day functions.
#include <rmkit/platform/pc_map.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

// Tens go in the high four bits and units in the low four: 59 gives 50h | 09h = 59h. The value
// must be 0 to 99.
constexpr uint8_t bcd(unsigned value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }
static_assert(bcd(59) == 0x59 && bcd(0) == 0);
constexpr uint8_t no_daylight_saving = 0;

// The clock chip's time and date in BCD, as the BIOS reads them, carry clear.
void read_clock_chip(Guest& guest, Op op) {
    guest.pc.begin_service(op);
    Registers& r = guest.registers;
    // Taken once, so the fields returned belong to the same moment.
    const devices::CalendarTime now = guest.pc.cmos().shown_calendar();
    if (op == Op::rtc_read_time) {
        r.set(Reg::cx, pc::word_of(bcd(now.hour), bcd(now.minute)));
        r.set(Reg::dx, pc::word_of(bcd(now.second), no_daylight_saving));
    } else {
        // The year is split into century and year: 2024 gives CH = 20h and CL = 24h.
        r.set(Reg::cx, pc::word_of(bcd(now.year / 100), bcd(now.year % 100)));
        r.set(Reg::dx, pc::word_of(bcd(now.month), bcd(now.day)));
    }
    r.set_flag(pc::flags_carry, false);
    // CX fills the upper half of the logged value and DX the lower.
    guest.pc.log_service({}, uint32_t{r.get(Reg::cx)} << 16 | r.get(Reg::dx));
}

}  // namespace

void serve_time_of_day(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t function = high(r.get(Reg::ax));
    if (function == pc::time_read_rtc_time || function == pc::time_read_rtc_date) {
        read_clock_chip(guest, function == pc::time_read_rtc_time ? Op::rtc_read_time : Op::rtc_read_date);
        return;
    }
    if (function != pc::time_read_ticks) {
        not_provided(guest, pc::time_interrupt, function);
        return;
    }
    const uint32_t ticks = guest.pc.bda_dword(pc::bda_tick_count);
    const uint8_t midnight = guest.pc.bda_byte(pc::bda_midnight_flag);
    // The 32-bit count is split over two registers: 00012345h gives CX = 0001h and DX = 2345h.
    r.set(Reg::cx, static_cast<uint16_t>(ticks >> 16));
    r.set(Reg::dx, static_cast<uint16_t>(ticks));
    // The flag lands in AL, and AH, which held the function number, becomes 0.
    r.set(Reg::ax, midnight);
}

}  // namespace rmkit::emu::detail
