// The BIOS timer count and system control port B on their own.
#include <gtest/gtest.h>

#include <string>

#include <rmkit/platform/devices/bios_timer.h>
#include <rmkit/platform/devices/interval_timer.h>
#include <rmkit/platform/devices/system_control_port_b.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include "common/case_name.h"
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;

using rmkit::testing::PrintTo;

using devices::BiosTimer;
using devices::IntervalTimer;
using devices::SystemControlPortB;
using devices::VirtualClock;
using devices::ns_per_ms;
using devices::ns_per_second;

struct StartCase {
    const char* name;
    uint64_t at_ns;
    uint32_t ticks;
};

class TimerStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(TimerStartTest, CountStartsAtTheTicksSinceMidnight) {
    VirtualClock clock(GetParam().at_ns);
    BiosTimer timer(clock);
    EXPECT_EQ(timer.tick_count(), GetParam().ticks);
    EXPECT_EQ(timer.midnight_flag(), 0);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerStartTest,
                         ::testing::Values(StartCase{"midnight", local_ns(2025, 6, 14, 0, 0, 0), 0},
                                           StartCase{"one_second", local_ns(2025, 6, 14, 0, 0, 1), 18},
                                           StartCase{"noon", local_ns(2025, 6, 14, 12, 0, 0), 786521},
                                           StartCase{"last_second", local_ns(2025, 6, 14, 23, 59, 59), 1573024}),
                         ::testing::PrintToStringParamName());

TEST(BiosTimerTest, CountWrapsAt1800B0hAndSetsTheMidnightFlag) {
    VirtualClock clock(local_ns(2025, 6, 14, 23, 59, 59, 800 * ns_per_ms));
    BiosTimer timer(clock);
    EXPECT_EQ(timer.tick_count(), 0x1800AFu);
    clock.advance(100 * ns_per_ms);
    EXPECT_EQ(timer.tick_count(), 0u);
    EXPECT_EQ(timer.midnight_flag(), 1);
    // The count runs on from the wrap across the calendar's midnight.
    clock.advance(1000 * ns_per_ms);
    EXPECT_EQ(timer.tick_count(), 19u);
    EXPECT_EQ(timer.midnight_flag(), 1);
}

// DOS sets the count when it sets its time: it counts on from there, the
// midnight flag cleared, and wraps at the end of the day as before.
TEST(BiosTimerTest, CountSetCountsOnFromThereWithTheFlagCleared) {
    VirtualClock clock(local_ns(2025, 6, 14, 23, 59, 59, 900 * ns_per_ms));
    BiosTimer timer(clock);
    clock.advance(200 * ns_per_ms);
    ASSERT_EQ(timer.midnight_flag(), 1);
    timer.set_count(BiosTimer::ticks_per_day - 2);
    EXPECT_EQ(timer.tick_count(), BiosTimer::ticks_per_day - 2);
    EXPECT_EQ(timer.midnight_flag(), 0);
    clock.advance(ns_per_second);   // 18 or 19 ticks on
    EXPECT_LE(timer.tick_count(), 17u);
    EXPECT_GE(timer.tick_count(), 16u);
    EXPECT_EQ(timer.midnight_flag(), 1);
    timer.set_count(BiosTimer::ticks_per_day + 5);
    EXPECT_EQ(timer.tick_count(), 5u);
}

// A clock that moves on by `step_ns` at each reading, as a real clock moves
// between two readings, until it is stood at one time.
class SteppingClock final : public Clock {
public:
    SteppingClock(uint64_t start_ns, uint64_t step_ns) : now_ns_(start_ns), step_ns_(step_ns) {}
    uint64_t now_ns() override {
        const uint64_t now = now_ns_;
        now_ns_ += step_ns_;
        return now;
    }
    void stand_at(uint64_t at_ns) {
        now_ns_ = at_ns;
        step_ns_ = 0;
    }

private:
    uint64_t now_ns_;
    uint64_t step_ns_;
};

TEST(BiosTimerTest, StartIsOneMomentThoughMidnightFallsBetweenTwoReadings) {
    const uint64_t midnight = local_ns(2025, 6, 15, 0, 0, 0);
    SteppingClock clock(midnight - 1, 2);   // readings on either side of midnight
    BiosTimer timer(clock);
    // Started in the old day, so counted from the midnight before: the first
    // tick of the new day is the second one past the wrap.
    const uint64_t first_of_new_day = BiosTimer::ticks_at(devices::ns_per_day) + 1;
    clock.stand_at(midnight - devices::ns_per_day + rmkit::testing::tick_edge_ns(first_of_new_day));
    EXPECT_EQ(timer.tick_count(), first_of_new_day - BiosTimer::ticks_per_day);
    EXPECT_EQ(timer.midnight_flag(), 1);
}

TEST(BiosTimerTest, MaskedStretchLosesAllTicksButTheOneLatched) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    BiosTimer reference(clock);
    BiosTimer masked(clock);
    masked.interrupts_off();
    const uint32_t before = masked.tick_count();
    clock.advance(ns_per_second);
    EXPECT_EQ(masked.tick_count(), before);
    EXPECT_FALSE(masked.interrupts_enabled());
    masked.interrupts_on();
    EXPECT_EQ(masked.tick_count(), before + 1);
    const uint32_t ticks_in_stretch = reference.tick_count() - before;
    EXPECT_GE(ticks_in_stretch, 18u);
    clock.advance(ns_per_second);
    EXPECT_EQ(reference.tick_count() - masked.tick_count(), ticks_in_stretch - 1);
}

TEST(BiosTimerTest, MaskedStretchWithinOneTickLosesNothing) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    BiosTimer reference(clock);
    BiosTimer masked(clock);
    masked.interrupts_off();
    clock.advance(ns_per_ms);   // ticks are 54.9 ms apart; 10:00:00 is 24.6 ms past one
    masked.interrupts_on();
    clock.advance(ns_per_second);
    EXPECT_EQ(masked.tick_count(), reference.tick_count());
}

struct LevelCase {
    uint64_t at_ns;
    uint8_t bit4;
};

TEST(SystemControlPortBTest, Bit4LevelIsAFunctionOfTime) {
    constexpr LevelCase cases[] = {{0, 0},          {15'084, 0},      {15'085, 0x10}, {30'169, 0x10},
                                   {30'170, 0},     {45'255, 0x10},   {1'000'000'000'000, 0x10}};
    for (const LevelCase& c : cases) {
        VirtualClock clock(c.at_ns);
        IntervalTimer timer(clock);
        SystemControlPortB port_b(clock, timer);
        // Reading never flips it: every read at one moment agrees.
        EXPECT_EQ(port_b.in(0) & pc::refresh_toggle_bit, c.bit4) << c.at_ns;
        EXPECT_EQ(port_b.in(0) & pc::refresh_toggle_bit, c.bit4) << c.at_ns;
    }
}

TEST(SystemControlPortBTest, StoppedToggleHoldsItsLevelUntilStartedAgain) {
    VirtualClock clock(SystemControlPortB::refresh_level_ns);   // level 1
    IntervalTimer timer(clock);
    SystemControlPortB port_b(clock, timer);
    port_b.set_refresh_running(false);
    for (int step = 0; step < 5; ++step) {
        clock.advance(SystemControlPortB::refresh_level_ns);
        EXPECT_EQ(port_b.in(0) & pc::refresh_toggle_bit, pc::refresh_toggle_bit);
    }
    port_b.set_refresh_running(true);   // now at level index 6: low
    EXPECT_EQ(port_b.in(0) & pc::refresh_toggle_bit, 0);
}

// Bits 4 and 5 are read-only: the refresh toggle, low at 0, and channel 2's
// output, high while its gate (bit 0) is low and, in the square wave the
// BIOS leaves it in, for the first half of each period from the gate's rise.
TEST(SystemControlPortBTest, ControlBitsAreKeptAndTheToggleAndTheSpeakerOutputCannotBeWritten) {
    VirtualClock clock(0);
    IntervalTimer timer(clock);
    SystemControlPortB port_b(clock, timer);
    EXPECT_EQ(port_b.in(0), pc::speaker_output_bit);
    port_b.out(0, 0xFF);
    EXPECT_EQ(port_b.in(0), SystemControlPortB::control_bits | pc::speaker_output_bit);
    port_b.out(0, 0xFE);
    EXPECT_EQ(port_b.in(0), 0x0E | pc::speaker_output_bit);
}

}  // namespace
}  // namespace rmkit::devices::testing
