// MC146818-compatible real-time clock and CMOS RAM behind two ports, the
// index (offset 0, write-only) and the data (offset 1).
// Time and date come from the Clock it is given, never from anywhere else.
// Status A bit 7 (update in progress) is computed from the position in the
// second when A is read: high from 244 us before each second boundary until
// the update ends 1984 us after it. The time registers show the new second
// once that update has ended.
#pragma once

#include <stdint.h>

#include <array>

#include <rmkit/platform/cmos_registers.h>
#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/devices/port_device.h>

namespace rmkit::devices {

namespace cmos {
using namespace pc::cmos;

inline constexpr uint64_t uip_lead_ns = 244 * ns_per_us;      // UIP before the boundary
inline constexpr uint64_t update_ns = 1984 * ns_per_us;       // update after it
}  // namespace cmos

// The calendar fields of the time the registers show.
struct CalendarTime {
    uint16_t year;
    uint8_t month;     // 1-12
    uint8_t day;       // 1-31
    uint8_t weekday;   // 0 = Sunday
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t hundredths;
};

class CmosClock final : public PortDevice {
public:
    static constexpr uint16_t index_offset = 0;
    static constexpr uint16_t data_offset = 1;
    static constexpr uint16_t port_count = 2;

    explicit CmosClock(Clock& clock);

    uint8_t in(uint16_t offset) override;   // the index reads as an open bus
    void out(uint16_t offset, uint8_t value) override;

    void write_index(uint8_t index_value);   // bits 0-6 select, bit 7 holds off NMI
    uint8_t read_data();                     // the register selected last
    void write_data(uint8_t value);

    uint8_t selected() const { return state_.selected; }   // bits 0-6 of the last index write
    bool nmi_masked() const { return state_.nmi_masked; }

    // All the chip keeps, as one value, so that a machine can be handed on.
    struct State {
        std::array<uint8_t, cmos::register_count> registers{};
        uint8_t selected = cmos::reg_d;
        bool nmi_masked = false;
        uint64_t frozen_ns = 0;          // shown time while SET halts updates
        int64_t set_offset_ns = 0;       // what setting the time moved it by
        uint64_t flags_since_ns = 0;     // status C covers updates after this
    };
    const State& state() const { return state_; }
    void restore(const State& state) { state_ = state; }

    // Whether the update-in-progress window covers this moment (false while
    // updates are halted).
    bool update_in_progress();

    // The time and date the registers show, as DOS reads them at start and keeps them.
    CalendarTime shown_calendar();
    // Sets the time shown, as DOS's setting of its date or time writes the chip;
    // the clock it is given runs on underneath.
    void show_calendar(const CalendarTime& time);

private:
    uint64_t shown_time_ns();   // the time the registers show
    uint8_t read_time_register(uint8_t reg);
    uint8_t read_status_c();
    uint8_t encode(uint8_t value) const;
    uint8_t encode_hours(uint8_t hours) const;
    bool halted() const { return (state_.registers[cmos::reg_b] & cmos::b_set) != 0; }
    void write_status_b(uint8_t value);

    Clock& clock_;
    State state_;
};

}  // namespace rmkit::devices
