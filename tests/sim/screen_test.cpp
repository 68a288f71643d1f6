// Cursor and screen routines on the simulated video page.
#include <string>

#include <rmkit/console/screen.h>
#include <rmkit/diag/dump.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using devices::Cell;
using devices::TextScreen;

constexpr Cell filled{'#', 0x1F};

// Fills the whole page with '#' in white on blue.
void fill_page(SimPc& pc) {
    const uint8_t last_row = static_cast<uint8_t>(pc.screen().rows() - 1);
    // A line count of 0 blanks the whole window. The colour has to be laid down first, because the
    // text written afterwards keeps the attribute of the cells it lands on.
    pc.window_blank(0, filled.attribute, ScreenWindow{.top = 0, .left = 0, .bottom = last_row, .right = TextScreen::columns - 1});
    pc.cursor_set(0, 0, 0);
    // One byte short of the page, so the page does not scroll.
    const std::string text(size_t{pc.screen().rows()} * TextScreen::columns - 1, '#');
    pc.handle_write(stdout_handle, text.data(), static_cast<uint16_t>(text.size()));
}

using ScreenTest = SimTest;

TEST_F(ScreenTest, ClearBlanksThePageGreyOnBlackAndHomesTheCursor) {
    fill_page(pc);
    pc.clear_record();
    scr_clear();
    EXPECT_EQ(scr_cursor_row(), 0);
    EXPECT_EQ(scr_cursor_column(), 0);
    for (uint8_t row = 0; row < 25; ++row)
        for (uint8_t column = 0; column < TextScreen::columns; ++column)
            ASSERT_EQ(pc.screen().cell(row, column), TextScreen::blank_cell) << int{row} << "," << int{column};

    const std::vector<Call> calls = pc.calls();
    // The cursor queries above are logged too, so only a minimum is required and the first two
    // calls are the ones scr_clear made.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, Op::window_blank);
    // In order: line count 0, attribute 07h, then top, left, bottom and right of the window.
    // Places a call does not use stay 0.
    EXPECT_EQ(calls[0].args, (std::array<uint16_t, 6>{0, 0x07, 0, 0, 24, 79}));
    EXPECT_EQ(calls[1].op, Op::cursor_set);
    EXPECT_EQ(calls[1].args, (std::array<uint16_t, 6>{0, 0, 0}));
}

// Straight into video memory: the cell and its colours, the cursor where it
// was, one logged call each; a cell off the 80 x 25 page is not written.
TEST_F(ScreenTest, PutCellWritesVideoMemoryAndLeavesTheCursor) {
    scr_set_cursor(7, 9);
    pc.clear_record();
    scr_put_cell(0, 0, TextCell{'A', 0x1E});
    scr_put_cell(24, 79, TextCell{0xDB, 0x4F});
    scr_put_cell(25, 0, TextCell{'x', 0x1E});
    scr_put_cell(0, 80, TextCell{'x', 0x1E});
    EXPECT_EQ(pc.screen().cell(0, 0), (Cell{'A', 0x1E}));
    EXPECT_EQ(pc.screen().cell(24, 79), (Cell{0xDB, 0x4F}));
    EXPECT_EQ(pc.screen().cell(1, 0), TextScreen::blank_cell);
    EXPECT_EQ(scr_cursor_row(), 7);
    EXPECT_EQ(scr_cursor_column(), 9);
    const std::vector<Call> calls = calls_of(Op::video_cell_set);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::array<uint16_t, 6>{0, 0, 'A', 0x1E}));
    EXPECT_EQ(calls[1].args, (std::array<uint16_t, 6>{24, 79, 0xDB, 0x4F}));
}

// A dump of text video memory shows what was drawn there, as on DOS; the
// line past the page's 4,000 bytes is the machine's memory.
TEST_F(ScreenTest, VideoMemoryReadsBackWhatWasDrawn) {
    scr_put_cell(24, 78, TextCell{'O', 0x1E});
    scr_put_cell(24, 79, TextCell{0xDB, 0x4F});
    pc.clear_record();
    dbg_dump(pc::text_video_segment, 0x0F90, 2);
    EXPECT_EQ(pc.output(),
              "B800:0F90  20 07 20 07 20 07 20 07 - 20 07 20 07 4F 1E DB 4F  ............O..O\r\n"
              "B800:0FA0  00 00 00 00 00 00 00 00 - 00 00 00 00 00 00 00 00  ................\r\n");
}

class TallScreenTest : public SimTest {
protected:
    static SimConfig fifty_rows() {
        SimConfig config;
        config.screen_rows = 50;
        return config;
    }
    TallScreenTest() : SimTest(fifty_rows()) {}
};

// The window scr_clear blanks ends at row 24 whatever the height of the screen, so on 50 rows the
// lower half keeps its old text.
TEST_F(TallScreenTest, ClearLeavesRowsBelow24Alone) {
    fill_page(pc);
    scr_clear();
    EXPECT_EQ(pc.screen().cell(24, 79), TextScreen::blank_cell);
    // Row 49 is left out because fill_page stops one byte short, so its last cell holds a blank
    // and not '#'.
    for (uint8_t row = 25; row < 49; ++row)
        for (uint8_t column = 0; column < TextScreen::columns; ++column)
            ASSERT_EQ(pc.screen().cell(row, column), filled) << int{row} << "," << int{column};
}

TEST_F(ScreenTest, SetCursorPassesRowAndColumnUnchecked) {
    struct Position {
        uint8_t row;
        uint8_t column;
    };
    // {24, 79} is the last cell of a 25-row page and {25, 80} the first position outside it in
    // both directions. Such values must come back unchanged, neither clamped nor refused.
    constexpr Position positions[] = {{0, 0}, {24, 79}, {25, 80}, {100, 3}, {3, 100}, {255, 255}};
    for (const Position& p : positions) {
        // Clearing the log on each turn lets the counts below refer to one position.
        pc.clear_record();
        scr_set_cursor(p.row, p.column);
        EXPECT_EQ(scr_cursor_row(), p.row);
        EXPECT_EQ(scr_cursor_column(), p.column);
        const std::vector<Call> sets = calls_of(Op::cursor_set);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].args, (std::array<uint16_t, 6>{0, p.row, p.column}));
        // The position comes from the BIOS data area, row at 51h, column at 50h.
        const std::vector<Call> reads = calls_of(Op::bda_byte);
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_EQ(reads[0].args[0], 0x51);
        EXPECT_EQ(reads[1].args[0], 0x50);
    }
}

}  // namespace
}  // namespace rmkit::sim::testing
