// The MC146818 model on its own: update-in-progress edges, register fields,
// SET and status C.
#include <gtest/gtest.h>

#include <string>

#include <rmkit/platform/devices/cmos_clock.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include "common/case_name.h"
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;

using rmkit::testing::PrintTo;

using devices::CmosClock;
using devices::VirtualClock;
using devices::ns_per_ms;
using devices::ns_per_second;
using devices::ns_per_us;
namespace cmos = devices::cmos;

// Selects the register before reading, so each call also replaces the selection and the NMI mask
// bit the chip held.
uint8_t read_register(CmosClock& chip, uint8_t reg) {
    chip.write_index(reg);
    return chip.read_data();
}

// A second boundary: 2025-06-14 09:26:54.000 local.
const uint64_t boundary = local_ns(2025, 6, 14, 9, 26, 54);

// The offset is signed: negative values lie before the second boundary.
struct UipCase {
    const char* name;
    int64_t from_boundary_ns;
    bool uip;
};

class CmosUipTest : public ::testing::TestWithParam<UipCase> {};

TEST_P(CmosUipTest, StatusABit7FollowsTheWindowAroundEachSecond) {
    // A negative offset wraps when converted to unsigned, and the addition wraps back, so the sum
    // still lands before the boundary.
    VirtualClock clock(boundary + static_cast<uint64_t>(GetParam().from_boundary_ns));
    CmosClock chip(clock);
    const uint8_t a = read_register(chip, cmos::reg_a);
    EXPECT_EQ((a & cmos::a_uip) != 0, GetParam().uip);
    // The other bits of status A must keep their default whether the flag is up or not.
    EXPECT_EQ(a & ~cmos::a_uip, cmos::a_default);
}

// The flag rises 244 us before a second boundary and falls 1984 us after it. The window includes
// its first nanosecond and excludes the one at its end.
constexpr int64_t lead = 244 * ns_per_us;
constexpr int64_t update = 1984 * ns_per_us;

// Neighbouring nanoseconds pin both edges: -lead - 1 is down and -lead is up, update - 1 is up and
// update is down.
INSTANTIATE_TEST_SUITE_P(
    Edges, CmosUipTest,
    ::testing::Values(UipCase{"nanosecond_before_rise", -lead - 1, false}, UipCase{"at_rise", -lead, true},
                      UipCase{"at_boundary", 0, true}, UipCase{"last_nanosecond", update - 1, true},
                      UipCase{"at_end_of_update", update, false},
                      UipCase{"mid_second", 500 * ns_per_ms, false}),
    ::testing::PrintToStringParamName());

// One nanosecond before the update ends the chip still shows second 53, although the clock has
// already passed 54; one nanosecond more makes the new value visible.
TEST(CmosClockTest, TimeRegistersShowTheNewSecondOnlyOnceTheUpdateHasEnded) {
    VirtualClock clock(boundary + update - 1);
    CmosClock chip(clock);
    EXPECT_EQ(read_register(chip, cmos::reg_seconds), 0x53);
    clock.advance(1);
    EXPECT_EQ(read_register(chip, cmos::reg_seconds), 0x54);
}

// One register read at a fixed time, under the encoding that status_b selects.
struct FieldCase {
    const char* name;
    uint64_t at_ns;
    uint8_t status_b;
    uint8_t reg;
    uint8_t value;
};

class CmosFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CmosFieldTest, RegisterHoldsTheEncodedField) {
    VirtualClock clock(GetParam().at_ns);
    CmosClock chip(clock);
    // Status B is written before the read because its bits decide between BCD and binary, and
    // between 12-hour and 24-hour values.
    chip.write_index(cmos::reg_b);
    chip.write_data(GetParam().status_b);
    EXPECT_EQ(read_register(chip, GetParam().reg), GetParam().value);
}

// 2025-06-14 is a Saturday: day of week 7 with Sunday as 1.
const uint64_t morning = local_ns(2025, 6, 14, 9, 26, 53, 500 * ns_per_ms);
// Half a second past the boundary keeps these times clear of the update window, so the registers
// show the second named here.
const uint64_t late = local_ns(1999, 12, 31, 23, 59, 58, 500 * ns_per_ms);
// Hour 0 here and hour 12 in noon both read as 12 in 12-hour mode; only bit 7 tells them apart.
const uint64_t midnight = local_ns(2000, 1, 2, 0, 7, 1, 500 * ns_per_ms);   // a Sunday
const uint64_t noon = local_ns(2000, 1, 2, 12, 30, 0, 500 * ns_per_ms);
constexpr uint8_t bcd_24 = cmos::b_24_hour;
constexpr uint8_t binary_24 = cmos::b_24_hour | cmos::b_binary;
// With both mode bits clear, the chip uses BCD and 12-hour values.
constexpr uint8_t bcd_12 = 0;

// In 12-hour mode bit 7 marks the afternoon: hour 23 becomes 11 pm, so BCD 0x11 with 0x80 gives
// 0x91. In binary mode the same hour reads as plain 23.
INSTANTIATE_TEST_SUITE_P(
    Fields, CmosFieldTest,
    ::testing::Values(FieldCase{"seconds", morning, bcd_24, cmos::reg_seconds, 0x53},
                      FieldCase{"minutes", morning, bcd_24, cmos::reg_minutes, 0x26},
                      FieldCase{"hours", morning, bcd_24, cmos::reg_hours, 0x09},
                      FieldCase{"saturday", morning, bcd_24, cmos::reg_day_of_week, 0x07},
                      FieldCase{"day", morning, bcd_24, cmos::reg_day_of_month, 0x14},
                      FieldCase{"month", morning, bcd_24, cmos::reg_month, 0x06},
                      FieldCase{"year", morning, bcd_24, cmos::reg_year, 0x25},
                      FieldCase{"century", morning, bcd_24, cmos::reg_century, 0x20},
                      FieldCase{"late_hours", late, bcd_24, cmos::reg_hours, 0x23},
                      FieldCase{"late_year", late, bcd_24, cmos::reg_year, 0x99},
                      FieldCase{"late_month", late, bcd_24, cmos::reg_month, 0x12},
                      FieldCase{"century_19", late, bcd_24, cmos::reg_century, 0x19},
                      FieldCase{"sunday", midnight, bcd_24, cmos::reg_day_of_week, 0x01},
                      FieldCase{"binary_hours", late, binary_24, cmos::reg_hours, 23},
                      FieldCase{"binary_seconds", late, binary_24, cmos::reg_seconds, 58},
                      FieldCase{"pm_hours", late, bcd_12, cmos::reg_hours, 0x80 | 0x11},
                      FieldCase{"midnight_is_12", midnight, bcd_12, cmos::reg_hours, 0x12},
                      FieldCase{"noon_is_12_pm", noon, bcd_12, cmos::reg_hours, 0x80 | 0x12}),
    ::testing::PrintToStringParamName());

// While SET is on, the registers keep the time they held when it was written, even as the clock
// runs on.
TEST(CmosClockTest, SetHaltsUpdatesAndClearingItResumesFromTheClock) {
    VirtualClock clock(morning);
    CmosClock chip(clock);
    chip.write_index(cmos::reg_b);
    chip.write_data(cmos::b_set | cmos::b_24_hour);

    // From 53.5 s, 3.5 s more reaches 57.0 s exactly. A chip that was still updating would show
    // 0x56 and have its flag up, so both checks below tell a halted chip from a running one.
    clock.advance(3 * ns_per_second + 500 * ns_per_ms);   // 09:26:57.0, inside a UIP window
    EXPECT_EQ(read_register(chip, cmos::reg_seconds), 0x53);
    EXPECT_EQ(read_register(chip, cmos::reg_a) & cmos::a_uip, 0);
    EXPECT_FALSE(chip.update_in_progress());

    // Clearing SET does not move the clock: it still stands on the boundary, so the flag is up at
    // once, and second 57 appears only after the update has run its 1984 us.
    chip.write_index(cmos::reg_b);
    chip.write_data(cmos::b_24_hour);
    EXPECT_TRUE(chip.update_in_progress());
    clock.advance(update);
    EXPECT_EQ(read_register(chip, cmos::reg_seconds), 0x57);
}

// The first read finds nothing because no update has ended since the chip was made. Reading the
// register clears the flag, so the third read gives 0 although the clock has not moved.
TEST(CmosClockTest, StatusCReportsAnEndedUpdateOnceAndClearsWhenRead) {
    VirtualClock clock(morning);
    CmosClock chip(clock);
    EXPECT_EQ(read_register(chip, cmos::reg_c), 0);
    // 53.5 s plus 0.6 s is 54.1 s, well past the end of the update at 54.001984 s.
    clock.advance(600 * ns_per_ms);   // past 09:26:54 and its update
    EXPECT_EQ(read_register(chip, cmos::reg_c), cmos::c_update_ended);
    EXPECT_EQ(read_register(chip, cmos::reg_c), 0);
}

// The write of 0 to status D has no effect: the register still reads as d_valid, and status B
// keeps its default.
TEST(CmosClockTest, StatusDIsFixedAndRamKeepsWhatIsWritten) {
    VirtualClock clock(morning);
    CmosClock chip(clock);
    chip.write_index(cmos::reg_d);
    chip.write_data(0);
    EXPECT_EQ(chip.read_data(), cmos::d_valid);
    EXPECT_EQ(read_register(chip, cmos::reg_b), cmos::b_default);
    // The value depends on the address, so a constant answer cannot pass: 0x0E gets 0xAB, 0x2A
    // gets 0x8F and 0x3F gets 0x9A.
    for (const uint8_t reg : {uint8_t{0x0E}, uint8_t{0x2A}, uint8_t{0x3F}}) {
        chip.write_index(reg);
        chip.write_data(static_cast<uint8_t>(reg ^ 0xA5));
        EXPECT_EQ(read_register(chip, reg), reg ^ 0xA5) << int{reg};
    }
}

TEST(CmosClockTest, IndexSelectsWithBits0To6AndBit7MasksNmi) {
    VirtualClock clock(morning);
    CmosClock chip(clock);
    // Bit 7 goes to the NMI mask and is dropped from the selection, so selected() gives the plain
    // register number.
    chip.write_index(0x80 | cmos::reg_minutes);
    EXPECT_TRUE(chip.nmi_masked());
    EXPECT_EQ(chip.selected(), cmos::reg_minutes);
    // The selection stays latched for every read.
    EXPECT_EQ(chip.read_data(), 0x26);
    EXPECT_EQ(chip.read_data(), 0x26);
    // Each index write sets the mask anew, so an index with bit 7 clear lifts it.
    chip.write_index(cmos::reg_d);
    EXPECT_FALSE(chip.nmi_masked());
}

}  // namespace
}  // namespace rmkit::devices::testing
