// The interval timer on its own, step by step against its input cycles, and
// in the machine, where channel 0 reaches zero as the BIOS's tick count goes
// up.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include <rmkit/platform/devices/interval_timer.h>
#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/pc_map.h>
#include "common/case_name.h"
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;
using rmkit::testing::PrintTo;

const uint64_t midnight = local_ns(2025, 6, 14, 0, 0, 0);

// The first nanosecond after midnight at which `cycle` input cycles have passed.
uint64_t ns_at_cycle(uint64_t cycle) {
    const unsigned __int128 scaled = static_cast<unsigned __int128>(cycle) * ns_per_second;
    return static_cast<uint64_t>((scaled + pit::input_hz - 1) / pit::input_hz);
}

void move_to_cycle(VirtualClock& clock, uint64_t cycle) { clock.advance(midnight + ns_at_cycle(cycle) - clock.now_ns()); }

// At `cycle` input cycles after midnight, a write of `value` or a read that
// must find it.
struct Step {
    uint64_t cycle;
    enum { out, in } access;
    uint16_t offset;
    uint8_t value;
};

constexpr uint16_t control = IntervalTimer::control_offset;

struct TimerCase {
    const char* name;
    std::vector<Step> steps;
};

class IntervalTimerTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(IntervalTimerTest, ShowsTheCountOfItsInputCycles) {
    VirtualClock clock(midnight);
    IntervalTimer timer(clock);
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        move_to_cycle(clock, step.cycle);
        if (step.access == Step::out) {
            timer.out(step.offset, step.value);
        } else {
            EXPECT_EQ(timer.in(step.offset), step.value) << "step " << i << " at cycle " << step.cycle;
        }
    }
}

// Channel 0 as the BIOS leaves it counts 65,536 by twos, twice a reload.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalTimerTest,
    ::testing::Values(
        TimerCase{"latch_low_then_high",
                  {{100, Step::out, control, 0x00}, {100, Step::in, 0, 0x38}, {100, Step::in, 0, 0xFF}}},
        // A latch holds the count until both bytes are read, however late.
        TimerCase{"latch_holds_while_counting",
                  {{100, Step::out, control, 0x00},
                   {5000, Step::in, 0, 0x38},
                   {6000, Step::in, 0, 0xFF},
                   {6000, Step::in, 0, 0x20}}},   // 65536 - 12000 = D120h
        TimerCase{"second_latch_keeps_the_first",
                  {{100, Step::out, control, 0x00},
                   {200, Step::out, control, 0x00},
                   {300, Step::in, 0, 0x38},
                   {300, Step::in, 0, 0xFF}}},
        // Without a latch each byte is the count of its own moment.
        TimerCase{"unlatched_bytes_of_two_moments",
                  {{10, Step::in, 0, 0xEC}, {200, Step::in, 0, 0xFE}}},
        TimerCase{"square_wave_halves",
                  {{32767, Step::in, 0, 0x02}, {32767, Step::in, 0, 0x00},
                   {32768, Step::in, 0, 0x00}, {32768, Step::in, 0, 0x00},
                   {32769, Step::in, 0, 0xFE}, {32769, Step::in, 0, 0xFF}}},
        // Rate generator of 10,000 (2710h) written low then high at cycle 10.
        TimerCase{"reload_low_then_high",
                  {{0, Step::out, control, 0x34},
                   {5, Step::out, 0, 0x10},
                   {10, Step::out, 0, 0x27},
                   {110, Step::out, control, 0x00},
                   {110, Step::in, 0, 0xAC},
                   {110, Step::in, 0, 0x26},
                   {10009, Step::out, control, 0x00},
                   {10009, Step::in, 0, 0x01},
                   {10009, Step::in, 0, 0x00},
                   {10010, Step::out, control, 0x00},
                   {10010, Step::in, 0, 0x10},
                   {10010, Step::in, 0, 0x27}}},
        // Channel 1 as the BIOS sets it: the refresh rate of 18.
        TimerCase{"refresh_channel",
                  {{17, Step::out, control, 0x40}, {17, Step::in, 1, 0x01}, {17, Step::in, 1, 0x00},
                   {18, Step::out, control, 0x40}, {18, Step::in, 1, 0x12}, {18, Step::in, 1, 0x00}}},
        // Mode 0, low byte only: 100 counts once, then wraps through FFFFh.
        TimerCase{"low_byte_only_counts_once",
                  {{0, Step::out, control, 0x50},
                   {0, Step::out, 1, 100},
                   {30, Step::in, 1, 70},
                   {30, Step::in, 1, 70},
                   {101, Step::in, 1, 0xFF}}},
        // Channel 2, high byte only, rate generator: 0200h.
        TimerCase{"high_byte_only",
                  {{0, Step::out, control, 0xA4}, {0, Step::out, 2, 0x02}, {100, Step::in, 2, 0x01},
                   {400, Step::in, 2, 0x00}}},
        // A control word starts the channel's byte order afresh.
        TimerCase{"control_word_restarts_the_byte_order",
                  {{0, Step::out, control, 0x34},
                   {0, Step::out, 0, 0x99},
                   {0, Step::out, control, 0x34},
                   {0, Step::out, 0, 0x20},
                   {0, Step::out, 0, 0x00},
                   {8, Step::out, control, 0x00},
                   {8, Step::in, 0, 0x18},
                   {8, Step::in, 0, 0x00}}},
        TimerCase{"mode_6_is_the_rate_generator",
                  {{0, Step::out, control, 0x3C},
                   {0, Step::out, 0, 100},
                   {0, Step::out, 0, 0},
                   {150, Step::out, control, 0x00},
                   {150, Step::in, 0, 50}}},
        TimerCase{"odd_square_wave_counts_as_the_even_below",
                  {{0, Step::out, control, 0x16},
                   {0, Step::out, 0, 11},
                   {0, Step::in, 0, 10},
                   {1, Step::in, 0, 8},
                   {5, Step::in, 0, 10}}},
        // The read-back command is not modelled and changes nothing; the
        // control port reads as an open bus.
        TimerCase{"read_back_and_control_port",
                  {{0, Step::out, control, 0xC2},
                   {100, Step::in, 0, 0x38},
                   {100, Step::in, 0, 0xFF},
                   {100, Step::in, control, open_bus}}}),
    rmkit::testing::case_name);

TEST(IntervalTimerMachineTest, ChannelZeroEndsEachBiosTick) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 20, 30));
    PcMachine machine(clock);
    const uint32_t ticks = machine.timer().tick_count();
    const uint64_t next_tick = (uint64_t{ticks} + 1) * pit::full_reload;
    move_to_cycle(clock, next_tick - 1);
    machine.port_out(pc::timer_control_port, 0x00);
    EXPECT_EQ(machine.port_in(pc::timer_channel_0_port), 0x02);
    EXPECT_EQ(machine.port_in(pc::timer_channel_0_port), 0x00);
    EXPECT_EQ(machine.timer().tick_count(), ticks);
    move_to_cycle(clock, next_tick);
    machine.port_out(pc::timer_control_port, 0x00);
    EXPECT_EQ(machine.port_in(pc::timer_channel_0_port), 0x00);
    EXPECT_EQ(machine.port_in(pc::timer_channel_0_port), 0x00);
    EXPECT_EQ(machine.timer().tick_count(), ticks + 1);
}

// A machine handed on keeps the timer's reloads and latches.
TEST(IntervalTimerMachineTest, StateCarriesTheReloadAndTheLatch) {
    VirtualClock clock(midnight);
    PcMachine machine(clock);
    machine.port_out(pc::timer_control_port, 0x34);
    machine.port_out(pc::timer_channel_0_port, 0x10);
    machine.port_out(pc::timer_channel_0_port, 0x27);
    move_to_cycle(clock, 100);
    machine.port_out(pc::timer_control_port, 0x00);
    EXPECT_EQ(machine.port_in(pc::timer_channel_0_port), 0xAC);
    PcMachine next(clock);
    next.restore(machine.state());
    move_to_cycle(clock, 300);
    EXPECT_EQ(next.port_in(pc::timer_channel_0_port), 0x26);
    next.port_out(pc::timer_control_port, 0x00);
    EXPECT_EQ(next.port_in(pc::timer_channel_0_port), 0xE4);   // 10000 - 300 = 25E4h
}

}  // namespace
}  // namespace rmkit::devices::testing
