/*
 * Emulates a CMOS clock chip behind an index and a data port: a write to the index selects a
 * register, and later data accesses use it. The time registers are not stored but worked out at
 * each read, from the Clock plus the offset set by show_calendar, or from a frozen time while
 * halted. The update bit of status A and the flags of status C are likewise derived from update
 * timing, and the remaining registers come back as stored.
 */
#include <rmkit/platform/devices/cmos_clock.h>

#include <chrono>

namespace rmkit::devices {

using namespace cmos;

namespace {

constexpr uint8_t register_mask = register_count - 1;   // 40h-7Fh alias 00h-3Fh
constexpr uint8_t decimal_base = 10;
constexpr uint8_t nibble_bits = 4;
constexpr uint8_t hours_per_half_day = 12;
constexpr uint16_t years_per_century = 100;
constexpr uint64_t seconds_per_hour = 3600;
constexpr uint64_t seconds_per_minute = 60;

constexpr uint64_t ns_per_hundredth = 10 * ns_per_ms;

using LocalTime = CalendarTime;

// The calendar fields of a local time in nanoseconds since 1970-01-01 00:00.
LocalTime local_time_at(uint64_t ns) {
    using namespace std::chrono;
    const auto days_since_epoch = static_cast<int>(ns / ns_per_day);
    const sys_days date{days{days_since_epoch}};
    const year_month_day ymd{date};
    const uint64_t second_of_day = (ns % ns_per_day) / ns_per_second;
    return LocalTime{
        static_cast<uint16_t>(static_cast<int>(ymd.year())),
        static_cast<uint8_t>(static_cast<unsigned>(ymd.month())),
        static_cast<uint8_t>(static_cast<unsigned>(ymd.day())),
        static_cast<uint8_t>(weekday{date}.c_encoding()),
        static_cast<uint8_t>(second_of_day / seconds_per_hour),
        static_cast<uint8_t>(second_of_day % seconds_per_hour / seconds_per_minute),
        static_cast<uint8_t>(second_of_day % seconds_per_minute),
        static_cast<uint8_t>(ns % ns_per_second / ns_per_hundredth),
    };
}

// Inverse of local_time_at down to a hundredth; the weekday is ignored. The date must not precede
// 1970, as the day count becomes unsigned.
uint64_t ns_of(const CalendarTime& time) {
    using namespace std::chrono;
    const sys_days date{year{time.year} / month{time.month} / day{time.day}};
    const uint64_t days_since_epoch = static_cast<uint64_t>(date.time_since_epoch().count());
    return days_since_epoch * ns_per_day +
           (time.hour * seconds_per_hour + time.minute * seconds_per_minute + time.second) * ns_per_second +
           time.hundredths * ns_per_hundredth;
}

constexpr bool is_time_register(uint8_t reg) {
    switch (reg) {
    case reg_seconds:
    case reg_minutes:
    case reg_hours:
    case reg_day_of_week:
    case reg_day_of_month:
    case reg_month:
    case reg_year:
        return true;
    default:
        return false;
    }
}

constexpr uint8_t to_bcd(uint8_t value) {
    // 59 becomes 5 << 4 | 9, which is 59h.
    return static_cast<uint8_t>((value / decimal_base) << nibble_bits | value % decimal_base);
}

// Update cycles that have ended by `ns`; one ends update_ns after each second boundary.
constexpr uint64_t updates_ended_by(uint64_t ns) {
    // The + 1 counts the update that ends exactly at update_ns: that moment gives 1, and one
    // second later gives 2.
    return ns < update_ns ? 0 : (ns - update_ns) / ns_per_second + 1;
}

}  // namespace

CmosClock::CmosClock(Clock& clock) : clock_(clock) {
    state_.registers[reg_a] = a_default;
    state_.registers[reg_b] = b_default;
    state_.registers[reg_d] = d_valid;
    const uint64_t now = clock_.now_ns();
    // The century is stored once here and does not follow the Clock afterwards, unlike the year
    // register.
    state_.registers[reg_century] = to_bcd(static_cast<uint8_t>(local_time_at(now).year / years_per_century));
    state_.flags_since_ns = now;
}

uint8_t CmosClock::in(uint16_t offset) { return offset == data_offset ? read_data() : open_bus; }

void CmosClock::out(uint16_t offset, uint8_t value) {
    if (offset == index_offset) {
        write_index(value);
    } else {
        write_data(value);
    }
}

void CmosClock::write_index(uint8_t index_value) {
    state_.selected = index_value & index_select_mask;
    state_.nmi_masked = (index_value & index_nmi_off) != 0;
}

bool CmosClock::update_in_progress() {
    if (halted()) return false;
    const uint64_t in_second = clock_.now_ns() % ns_per_second;
    // The window spans a second boundary: it covers the last uip_lead_ns of one second and the
    // first update_ns of the next, hence || rather than &&.
    return in_second >= ns_per_second - uip_lead_ns || in_second < update_ns;
}

uint64_t CmosClock::shown_time_ns() {
    if (halted()) return state_.frozen_ns;
    // A negative offset becomes a large unsigned number, and the wrapping sum still subtracts it.
    // Taking off update_ns then makes a new second appear only when its update has ended.
    const uint64_t now = clock_.now_ns() + static_cast<uint64_t>(state_.set_offset_ns);
    return now < update_ns ? 0 : now - update_ns;
}

CalendarTime CmosClock::shown_calendar() { return local_time_at(shown_time_ns()); }

void CmosClock::show_calendar(const CalendarTime& time) {
    // The unsigned difference wraps when the clock is set back, and the cast makes it negative:
    // 10:00 to 09:00 adds -3600 seconds. frozen_ns must change after this line, which still needs
    // the old shown time.
    state_.set_offset_ns += static_cast<int64_t>(ns_of(time) - shown_time_ns());
    if (halted()) state_.frozen_ns = ns_of(time);
}

uint8_t CmosClock::encode(uint8_t value) const {
    return (state_.registers[reg_b] & b_binary) ? value : to_bcd(value);
}

uint8_t CmosClock::encode_hours(uint8_t hours) const {
    if (state_.registers[reg_b] & b_24_hour) return encode(hours);
    // In the 12-hour clock midnight and noon are 12, and bit 7 marks the afternoon.
    const auto past_half_day = static_cast<uint8_t>(hours % hours_per_half_day);
    const uint8_t on_dial = past_half_day == 0 ? hours_per_half_day : past_half_day;
    // Hour 0 gives 12, 13 gives 1 with hour_pm, and 12 gives 12 with hour_pm. The flag is added
    // after encode so that the BCD conversion does not disturb it.
    return static_cast<uint8_t>(encode(on_dial) | (hours >= hours_per_half_day ? hour_pm : 0));
}

uint8_t CmosClock::read_time_register(uint8_t reg) {
    const LocalTime time = local_time_at(shown_time_ns());
    switch (reg) {
    case reg_seconds:
        return encode(time.second);
    case reg_minutes:
        return encode(time.minute);
    case reg_hours:
        return encode_hours(time.hour);
    case reg_day_of_week:
        return encode(static_cast<uint8_t>(time.weekday + 1));   // 1 = Sunday
    case reg_day_of_month:
        return encode(time.day);
    case reg_month:
        return encode(time.month);
    default:
        return encode(static_cast<uint8_t>(time.year % years_per_century));
    }
}

uint8_t CmosClock::read_status_c() {
    const uint64_t now = clock_.now_ns();
    uint8_t flags = 0;
    // Compares counts of finished updates, so several seconds between two reads still yield a
    // single flag.
    if (!halted() && updates_ended_by(now) > updates_ended_by(state_.flags_since_ns)) {
        flags = c_update_ended;
        if (state_.registers[reg_b] & b_update_irq) flags |= c_irq;
    }
    state_.flags_since_ns = now;   // reading C clears it
    return flags;
}

uint8_t CmosClock::read_data() {
    const uint8_t reg = state_.selected & register_mask;
    if (is_time_register(reg)) return read_time_register(reg);
    switch (reg) {
    case reg_a:
        return static_cast<uint8_t>((state_.registers[reg_a] & ~a_uip) | (update_in_progress() ? a_uip : 0));
    case reg_c:
        return read_status_c();
    default:
        return state_.registers[reg];
    }
}

void CmosClock::write_status_b(uint8_t value) {
    const bool halting = (value & b_set) != 0;
    // Both tests run before reg_b is stored, so they compare the new value with the old state:
    // only going from running to halted freezes the time, and a repeated b_set keeps it. On
    // release the flag baseline moves to now, so updates from the halted stretch are not reported.
    if (halting && !halted()) state_.frozen_ns = shown_time_ns();
    if (!halting && halted()) state_.flags_since_ns = clock_.now_ns();
    state_.registers[reg_b] = value;
}

void CmosClock::write_data(uint8_t value) {
    const uint8_t reg = state_.selected & register_mask;
    // The time registers follow the Clock alone; C and D are read-only.
    if (is_time_register(reg) || reg == reg_c || reg == reg_d) return;
    if (reg == reg_b) {
        write_status_b(value);
        return;
    }
    if (reg == reg_a) value &= static_cast<uint8_t>(~a_uip);
    state_.registers[reg] = value;
}

}  // namespace rmkit::devices
