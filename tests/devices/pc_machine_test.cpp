// The machine the providers delegate to: its ports reach the clock chip
// and system control port B, its data area the shown screen's cursor, the
// other pages' cursors and the timer, on one clock.
#include <gtest/gtest.h>

#include <rmkit/platform/cmos_registers.h>
#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/pc_map.h>
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;

TEST(PcMachineTest, PortsReachTheClockChipAndTheToggleOnOneClock) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 20, 30));
    PcMachine machine(clock);
    machine.port_out(pc::cmos_index_port, pc::cmos::reg_minutes);
    EXPECT_EQ(machine.port_in(pc::cmos_data_port), 0x20);   // BCD
    const uint8_t level = machine.port_in(pc::system_control_b_port) & pc::refresh_toggle_bit;
    clock.advance(15'085);
    EXPECT_NE(machine.port_in(pc::system_control_b_port) & pc::refresh_toggle_bit, level);
    EXPECT_EQ(machine.port_in(0x80), open_bus);
    EXPECT_EQ(machine.port_in(pc::cmos_index_port), open_bus);   // write-only
}

TEST(PcMachineTest, CursorsOfHiddenPagesAreKeptAndPageZerosIsTheScreens) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    PcMachine machine(clock);
    TextScreen shown;
    shown.set_cursor(4, 9);
    EXPECT_FALSE(machine.set_hidden_cursor(pc::shown_text_page, 1, 1));
    EXPECT_TRUE(machine.set_hidden_cursor(3, 7, 12));
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_column), 9);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_row), 4);
    const auto page3 = static_cast<uint16_t>(pc::bda_cursor_column + 3 * pc::bda_cursor_word_bytes);
    EXPECT_EQ(machine.bda_byte(shown, page3), 12);
    EXPECT_EQ(machine.bda_byte(shown, static_cast<uint16_t>(page3 + 1)), 7);
}

TEST(PcMachineTest, TheTickCountStandsWhileInterruptsAreOff) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    PcMachine machine(clock);
    const TextScreen shown;
    machine.interrupts_off();
    const uint32_t before = machine.bda_dword(shown, pc::bda_tick_count);
    clock.advance(ns_per_second);
    EXPECT_EQ(machine.bda_dword(shown, pc::bda_tick_count), before);
    machine.interrupts_on();
    EXPECT_EQ(machine.bda_dword(shown, pc::bda_tick_count), before + 1);
}

}  // namespace
}  // namespace rmkit::devices::testing
