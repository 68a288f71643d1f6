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
    // The shown page is refused because its cursor belongs to the screen. The reads below must
    // therefore give 9 and 4 from the screen, not the 1 and 1 offered here.
    EXPECT_FALSE(machine.set_hidden_cursor(pc::shown_text_page, 1, 1));
    EXPECT_TRUE(machine.set_hidden_cursor(3, 7, 12));
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_column), 9);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_row), 4);
    // The data area keeps one word for each page, the column in the low byte and the row in the
    // byte after it.
    const auto page3 = static_cast<uint16_t>(pc::bda_cursor_column + 3 * pc::bda_cursor_word_bytes);
    EXPECT_EQ(machine.bda_byte(shown, page3), 12);
    EXPECT_EQ(machine.bda_byte(shown, static_cast<uint16_t>(page3 + 1)), 7);
}

// The page put on view brings its cells and cursor from video memory and
// the one it replaces goes there; the cursor's shape is the adapter's, not
// a page's.
TEST(PcMachineTest, ShowingAPageSwapsItWithTheOneOnView) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    PcMachine machine(clock);
    TextScreen shown;
    machine.reset_pages(shown, false);   // as at start-up, the pages not shown blank
    shown.set_cell(0, 0, Cell{'0', 0x07});
    shown.set_cursor(4, 9);
    shown.set_cursor_shape(0x00, 0x0F);
    TextScreen page2 = machine.hidden_page(2, shown.rows());
    page2.set_cell(24, 79, Cell{'2', 0x1E});
    page2.set_cursor(7, 12);
    machine.keep_page(2, page2);
    EXPECT_EQ(machine.memory().read(SegAddr{pc::text_video_segment, 0x2F9E}), '2');

    machine.show_page(shown, 2);
    EXPECT_EQ(machine.shown_page(), 2);
    EXPECT_EQ(shown.cell(24, 79), (Cell{'2', 0x1E}));
    EXPECT_EQ(shown.cell(0, 0), TextScreen::blank_cell);
    EXPECT_EQ(shown.cursor_row(), 7);
    EXPECT_EQ(shown.cursor_shape(), 0x000F);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_active_page), 2);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_page_start + 1), 0x20);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_word(2)), 12);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_word(0)), 9);
    EXPECT_EQ(machine.hidden_page(0, shown.rows()).cell(0, 0), (Cell{'0', 0x07}));

    machine.reset_pages(shown, false);
    EXPECT_EQ(machine.shown_page(), 0);
    EXPECT_EQ(shown.cell(0, 0), (Cell{'0', 0x07}));
    EXPECT_EQ(machine.hidden_page(2, shown.rows()).cell(24, 79), TextScreen::blank_cell);
    EXPECT_EQ(machine.bda_byte(shown, pc::bda_cursor_word(2)), 0);
}

TEST(PcMachineTest, TheTickCountStandsWhileInterruptsAreOff) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 0, 0));
    PcMachine machine(clock);
    const TextScreen shown;
    machine.interrupts_off();
    const uint32_t before = machine.bda_dword(shown, pc::bda_tick_count);
    // About 18 ticks fall within this second, but only one stays pending while interrupts are off.
    // It is counted when they come back on, hence before + 1.
    clock.advance(ns_per_second);
    EXPECT_EQ(machine.bda_dword(shown, pc::bda_tick_count), before);
    machine.interrupts_on();
    EXPECT_EQ(machine.bda_dword(shown, pc::bda_tick_count), before + 1);
}

}  // namespace
}  // namespace rmkit::devices::testing
