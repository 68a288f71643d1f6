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
// must find it; or channel `offset`'s gate set to `value`, or its output,
// which must be `value`.
struct Step {
    uint64_t cycle;
    enum { out, in, gate, output } access;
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
        const uint8_t channel = static_cast<uint8_t>(step.offset);
        switch (step.access) {
        case Step::out: timer.out(step.offset, step.value); break;
        case Step::gate: timer.set_gate(channel, step.value != 0); break;
        case Step::in:
            EXPECT_EQ(timer.in(step.offset), step.value) << "step " << i << " at cycle " << step.cycle;
            break;
        case Step::output:
            EXPECT_EQ(timer.output(channel), step.value != 0) << "step " << i << " at cycle " << step.cycle;
            break;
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
        // Channel 2, high byte only, rate generator: 0200h, once its gate is high.
        TimerCase{"high_byte_only",
                  {{0, Step::gate, 2, 1}, {0, Step::out, control, 0xA4}, {0, Step::out, 2, 0x02},
                   {100, Step::in, 2, 0x01}, {400, Step::in, 2, 0x00}}},
        // Channel 2's gate starts low, as the BIOS leaves port 61h: the
        // square wave stands still with its output high.
        TimerCase{"speaker_channel_waits_for_its_gate",
                  {{0, Step::output, 2, 1}, {5000, Step::out, control, 0x80}, {5000, Step::in, 2, 0x00},
                   {5000, Step::in, 2, 0x00}, {5000, Step::output, 2, 1}}},
        // Mode 0 of 100: the output is low from the control word, counts
        // only while the gate is high (10-50 and from 100), and rises at the
        // end of the count, 60 cycles after 100, to stay high.
        TimerCase{"end_of_count_held_by_the_gate",
                  {{0, Step::out, control, 0xB0}, {0, Step::output, 2, 0},
                   {0, Step::out, 2, 100}, {0, Step::out, 2, 0},
                   {10, Step::gate, 2, 1}, {50, Step::gate, 2, 0},
                   {70, Step::in, 2, 60}, {70, Step::in, 2, 0}, {70, Step::output, 2, 0},
                   {100, Step::gate, 2, 1}, {159, Step::output, 2, 0}, {160, Step::output, 2, 1},
                   {5000, Step::output, 2, 1}}},
        // A square wave of 10: high for 5 cycles, low for 5; a low gate
        // holds the count with the output high, its rise starts the wave
        // again from the reload.
        TimerCase{"square_wave_stopped_and_restarted_by_the_gate",
                  {{0, Step::out, control, 0xB6}, {0, Step::out, 2, 10}, {0, Step::out, 2, 0},
                   {0, Step::gate, 2, 1}, {4, Step::output, 2, 1}, {5, Step::output, 2, 0},
                   {10, Step::output, 2, 1}, {17, Step::gate, 2, 0}, {18, Step::output, 2, 1},
                   {20, Step::in, 2, 6}, {30, Step::gate, 2, 1}, {30, Step::in, 2, 0},
                   {30, Step::out, control, 0x80}, {30, Step::in, 2, 10}, {30, Step::in, 2, 0},
                   {34, Step::output, 2, 1}, {35, Step::output, 2, 0}}},
        // Mode 1 of 50 waits for a rise of its gate, is low for 50 cycles
        // from it, and starts again at the next rise; a fall changes nothing.
        TimerCase{"one_shot_triggered_by_the_gate",
                  {{0, Step::out, control, 0xB2}, {0, Step::out, 2, 50}, {0, Step::out, 2, 0},
                   {10, Step::output, 2, 1}, {20, Step::gate, 2, 1}, {21, Step::output, 2, 0},
                   {60, Step::gate, 2, 0}, {69, Step::output, 2, 0}, {70, Step::output, 2, 1},
                   {90, Step::gate, 2, 1}, {91, Step::output, 2, 0}, {140, Step::output, 2, 1}}},
        // Gates wired high: the rate generator low for the one cycle its
        // count is 1, the strobe for the one cycle at the end of its count.
        TimerCase{"rate_generator_and_strobe_pulses",
                  {{0, Step::out, control, 0x74}, {0, Step::out, 1, 18}, {0, Step::out, 1, 0},
                   {16, Step::output, 1, 1}, {17, Step::output, 1, 0}, {18, Step::output, 1, 1},
                   {35, Step::output, 1, 0},
                   {100, Step::out, control, 0x38}, {100, Step::out, 0, 7}, {100, Step::out, 0, 0},
                   {106, Step::output, 0, 1}, {107, Step::output, 0, 0}, {108, Step::output, 0, 1}}},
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
        // The read-back command latches channel 0's status, then its count:
        // the status first (output high in the square wave's first half,
        // low then high, mode 3), then the count of that moment, however
        // late; after them the count runs on. The control port reads as an
        // open bus.
        TimerCase{"read_back_of_status_and_count",
                  {{100, Step::out, control, 0xC2},
                   {300, Step::in, 0, 0xB6},
                   {300, Step::in, 0, 0x38},
                   {300, Step::in, 0, 0xFF},
                   {300, Step::in, 0, 0xA8},
                   {300, Step::in, control, open_bus}}},
        // The status alone, of channel 2 after a control word for mode 0
        // and before its count: output low, a count still to load.
        TimerCase{"read_back_of_a_status_alone",
                  {{0, Step::out, control, 0xB0},
                   {10, Step::out, control, 0xE8},
                   {20, Step::in, 2, 0x70},
                   {20, Step::out, 2, 0x10},
                   {20, Step::out, 2, 0x00},
                   {30, Step::out, control, 0xE8},
                   {30, Step::in, 2, 0x30}}}),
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
