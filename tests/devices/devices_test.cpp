// The text screen, the key queue and real-mode memory on their own.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <rmkit/platform/devices/key_queue.h>
#include <rmkit/platform/devices/real_mode_memory.h>
#include <rmkit/platform/devices/text_screen.h>

namespace rmkit::devices::testing {
namespace {

using devices::Cell;
using devices::KeyQueue;
using devices::RealModeMemory;
using devices::TextScreen;

// Bytes go through put one at a time, so a control byte acts on the cursor exactly where it stands
// in the text.
void put_text(TextScreen& screen, const std::string& text) {
    for (const char byte : text) screen.put(static_cast<uint8_t>(byte));
}

// Gathers characters only. Attributes are left out, so a test that cares about colour must look at
// the cell itself.
std::string row_text(const TextScreen& screen, uint8_t row, uint8_t length) {
    std::string text;
    for (uint8_t column = 0; column < length; ++column) text += static_cast<char>(screen.cell(row, column).character);
    return text;
}

TEST(TextScreenTest, ControlBytesMoveTheCursorAndShowNothing) {
    TextScreen screen;
    // After "abc" the cursor is at column 3. The backspace steps to 2 without erasing and X
    // replaces c; the carriage return goes to 0 and Y replaces a, which leaves the cursor at
    // column 1 for the line feed.
    put_text(screen, "abc\bX\rY\a\n");
    EXPECT_EQ(row_text(screen, 0, 4), "YbX ");
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_column(), 1);   // LF keeps the column
    // Backspace at column 0 must stay there; an unsigned column that was simply decremented would
    // become a huge value.
    put_text(screen, "\r\b\b");
    EXPECT_EQ(screen.cursor_column(), 0);
}

TEST(TextScreenTest, OutputWrapsAfterColumn79) {
    TextScreen screen;
    // The last dash lands in column 79 of row 0, so the "w" is the first byte that has to appear
    // on row 1.
    put_text(screen, std::string(TextScreen::columns, '-') + "w");
    EXPECT_EQ(screen.cell(0, 79).character, '-');
    EXPECT_EQ(screen.cell(1, 0).character, 'w');
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(TextScreenTest, LineFeedOnTheLastRowScrollsThePage) {
    for (const uint8_t rows : {uint8_t{25}, uint8_t{50}}) {
        TextScreen screen(rows);
        for (uint8_t row = 0; row < rows; ++row) {
            screen.set_cursor(row, 0);
            // Each row gets its own letter in column 0, repeating after 26 rows. After the scroll
            // the next-to-last row must show the old last row's letter: 'Y' for 25 rows (24 % 26 =
            // 24), 'X' for 50 (49 % 26 = 23).
            screen.put(static_cast<uint8_t>('A' + row % 26));
        }
        // Column 5 rather than 0, so a line feed that also returned the carriage would be noticed.
        screen.set_cursor(static_cast<uint8_t>(rows - 1), 5);
        screen.put('\n');
        EXPECT_EQ(screen.cell(0, 0).character, 'B') << int{rows};
        EXPECT_EQ(screen.cell(static_cast<uint8_t>(rows - 2), 0).character, 'A' + (rows - 1) % 26);
        EXPECT_EQ(screen.cell(static_cast<uint8_t>(rows - 1), 0), TextScreen::blank_cell);
        EXPECT_EQ(screen.cursor_row(), rows - 1);
        EXPECT_EQ(screen.cursor_column(), 5);
    }
}

TEST(TextScreenTest, BlankIsClippedToThePage) {
    TextScreen screen;
    put_text(screen, std::string(2000, '#'));   // fills the page and scrolls once
    // A count of 0 blanks the whole window. Bottom and right lie far off the page and are cut to
    // row 24 and column 79. Row 24 was already blank from the scroll, so there it is the attribute
    // 0x1F that proves the write; the two '#' cells lie just outside the top and left edges.
    screen.window_blank(0, 0x1F, ScreenWindow{.top = 20, .left = 70, .bottom = 200, .right = 200});
    EXPECT_EQ(screen.cell(24, 79), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen.cell(20, 70), (Cell{' ', 0x1F}));
    EXPECT_EQ(screen.cell(19, 79).character, '#');
    EXPECT_EQ(screen.cell(20, 69).character, '#');
}

TEST(TextScreenTest, ScrollUpMovesOnlyTheWindow) {
    TextScreen screen;
    for (uint8_t row = 0; row < 4; ++row) {
        screen.set_cursor(row, 0);
        put_text(screen, std::string(3, static_cast<char>('0' + row)));
    }
    // The window is column 1 of rows 1 to 3, both edges included. Scrolling up by one puts the '2'
    // of row 2 into row 1 ("121") and the '3' of row 3 into row 2 ("232"), and the freed cell in
    // row 3 becomes a space with the given attribute.
    screen.window_blank(1, 0x70, ScreenWindow{.top = 1, .left = 1, .bottom = 3, .right = 1});
    EXPECT_EQ(row_text(screen, 1, 3), "121");
    EXPECT_EQ(row_text(screen, 2, 3), "232");
    EXPECT_EQ(row_text(screen, 3, 3), "3 3");
    EXPECT_EQ(screen.cell(3, 1).attribute, 0x70);
    EXPECT_EQ(row_text(screen, 0, 3), "000");
}

TEST(TextScreenTest, CursorOffThePageIsKeptAndWritesNothing) {
    TextScreen screen;
    screen.set_cursor(200, 90);
    EXPECT_EQ(screen.cursor_row(), 200);
    EXPECT_EQ(screen.cursor_column(), 90);
    screen.put('x');
    // Looks at the whole page, since a write with a wrapped or clamped position could land on any
    // row.
    for (uint8_t row = 0; row < screen.rows(); ++row)
        EXPECT_EQ(row_text(screen, row, TextScreen::columns), std::string(TextScreen::columns, ' '));
}

TEST(KeyQueueTest, HoldsFifteenKeysOldestFirstAndDropsTheRest) {
    KeyQueue queue;
    for (uint16_t round = 0; round < 2; ++round) {   // the second round runs across the ring's end
        // Keys are 0 to 14 in the first round and 100 to 114 in the second, so a key left over
        // from the earlier round cannot pass for a new one.
        for (uint16_t i = 0; i < KeyQueue::capacity; ++i) EXPECT_TRUE(queue.push(KeyCode{uint16_t(round * 100 + i)}));
        // A push on a full queue is refused and must leave both the size and the oldest key as
        // they were.
        EXPECT_FALSE(queue.push(KeyCode{0xFFFF}));
        EXPECT_EQ(queue.size(), KeyQueue::capacity);
        EXPECT_EQ(queue.front(), KeyCode{uint16_t(round * 100)});
        for (uint16_t i = 0; i < KeyQueue::capacity; ++i) EXPECT_EQ(queue.pop(), KeyCode{uint16_t(round * 100 + i)});
        EXPECT_TRUE(queue.empty());
        queue.push(KeyCode{1});
        queue.pop();
    }
}

TEST(RealModeMemoryTest, AddressesAliasBySegmentTimes16AndWrapAt1MiB) {
    RealModeMemory memory;
    // 1234h * 16 + 10h = 12350h, which is also 1235h * 16 + 0.
    memory.write(SegAddr{0x1234, 0x0010}, 0x5A);
    EXPECT_EQ(memory.read(SegAddr{0x1235, 0x0000}), 0x5A);
    memory.write(SegAddr{0xFFFF, 0x0010}, 0xA5);   // linear 100000h
    EXPECT_EQ(memory.read(SegAddr{0x0000, 0x0000}), 0xA5);
    memory.write(SegAddr{0xFFFF, 0xFFFF}, 0x77);   // linear 10FFEFh
    EXPECT_EQ(memory.read(SegAddr{0x0000, 0xFFEF}), 0x77);
}

TEST(RealModeMemoryTest, LiveRegionIsTheCallersStorage) {
    RealModeMemory memory;
    std::array<uint8_t, 32> block{};
    memory.write(SegAddr{0x2000, 0x0005}, 0x11);   // before the mapping: plain memory
    memory.map_live(0x2000, block.data(), block.size());
    // The mapping hides the 0x11 written earlier: reads now come from the zeroed block.
    EXPECT_EQ(memory.read(SegAddr{0x2000, 0x0005}), 0);
    block[5] = 0x42;
    // 1FFF0h + 15h = 20005h, so the region is found by linear address and not by the segment it
    // was mapped with.
    EXPECT_EQ(memory.read(SegAddr{0x1FFF, 0x0015}), 0x42);
    memory.write(SegAddr{0x2000, 31}, 0x99);
    EXPECT_EQ(block[31], 0x99);
    memory.write(SegAddr{0x2000, 32}, 0x98);   // one past the region
    EXPECT_EQ(memory.read(SegAddr{0x2002, 0}), 0x98);
    EXPECT_EQ(block[31], 0x99);
    EXPECT_EQ(memory.read(SegAddr{0x1FFF, 0x000F}), 0);   // just below it
}

}  // namespace
}  // namespace rmkit::devices::testing
