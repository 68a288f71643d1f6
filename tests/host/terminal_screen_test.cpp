/*
 * Checks what TerminalScreen writes to the terminal for cursor moves, cells and window changes,
 * and the page it keeps alongside. A call on the screen updates the page and puts its drawing into
 * an OutputBuffer; flushing that passes the bytes to a FakeOs, where they are compared. Text typed
 * in a test is only tracked: it moves the page's cursor but is not written, so the expected
 * strings hold just what the screen drew itself. With Drawing::teletype the same calls must
 * produce no escape sequences.
 */
#include "platform/host/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/case_name.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::FakeOs;

constexpr int stdout_fd = 1;

// The order of the members matters: they are built from the top down, and `out` is given `os`,
// `screen` the address of `out`.
struct Drawn {
    FakeOs os;
    OutputBuffer out{os, stdout_fd};
    TerminalScreen screen{&out, true};

    std::string flushed() {
        // Drawing may still sit in the buffer, so it is flushed before `written` is looked at.
        out.flush();
        return os.written;
    }
    void type(const std::string& text) {
        screen.track(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};

TEST(TerminalScreen, CursorMoveIsOneCupCountedFromOne) {
    Drawn drawn;
    drawn.screen.set_cursor(5, 10);
    // The page counts rows and columns from 0, the escape sequence from 1, so (5, 10) goes out as
    // 6;11.
    EXPECT_EQ(drawn.flushed(), "\x1b[6;11H");
    EXPECT_EQ(drawn.screen.page().cursor_row(), 5);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 10);
}

// A cell written into video memory is drawn where it lies in its colours,
// and the cursor goes back where it stood; one off the page, or any on a
// terminal without cursor moves, draws nothing.
TEST(TerminalScreen, VideoMemoryCellIsDrawnInPlaceAndTheCursorStays) {
    Drawn drawn;
    drawn.type("ab");
    drawn.screen.set_cell(3, 70, TextCell{'x', 0x1E});
    // The page has 25 rows and 80 columns, so row 25 and column 80 are the first ones outside it.
    drawn.screen.set_cell(25, 0, TextCell{'y', 0x1E});
    drawn.screen.set_cell(0, 80, TextCell{'z', 0x1E});
    // Row 3, column 70 is 4;71, and 0x1E is bright yellow on blue. The colours are reset before
    // the cursor returns to 1;3, where "ab" left it.
    EXPECT_EQ(drawn.flushed(), "\x1b[4;71H\x1b[0;1;33;44mx\x1b[0m\x1b[1;3H");
    EXPECT_EQ(drawn.screen.page().cell(3, 70), (TextCell{'x', 0x1E}));
    EXPECT_EQ(drawn.screen.page().cursor_column(), 2);

    FakeOs os;
    OutputBuffer out{os, stdout_fd};
    TerminalScreen teletype{&out, true, Drawing::teletype};
    teletype.set_cell(3, 70, TextCell{'x', 0x1E});
    out.flush();
    EXPECT_EQ(os.written, "");
    // The page records the cell even though nothing could be drawn.
    EXPECT_EQ(teletype.page().cell(3, 70), (TextCell{'x', 0x1E}));
}

struct TeletypeCase {
    const char* name;
    std::string typed;   // written before the move
    uint8_t row;
    uint8_t column;
    std::string drawn;
};

// On a terminal without cursor moves (TERM=dumb), a move is what a teletype
// prints to get there, and no escape sequence is written.
const TeletypeCase teletype_cases[] = {
    {"next_row_at_its_start", "", 1, 0, "\r\n"},
    {"another_row_and_column", "abc", 5, 4, "\r\n    "},
    {"a_row_above", "\r\n\r\nab", 0, 2, "\r\n  "},
    {"right_along_the_row", "ab", 0, 5, "   "},
    {"left_along_the_row", "abcdef", 0, 2, "\r  "},
    {"where_it_stands", "ab", 0, 2, ""},
};

class TerminalTeletype : public ::testing::TestWithParam<TeletypeCase> {};

TEST_P(TerminalTeletype, MovesAsATeletypePrints) {
    FakeOs os;
    OutputBuffer out{os, stdout_fd};
    TerminalScreen screen{&out, true, Drawing::teletype};
    const std::string& typed = GetParam().typed;
    screen.track(reinterpret_cast<const uint8_t*>(typed.data()), typed.size());
    // Any change of row, up or down, prints a single CR LF and then spaces: from the end of "abc"
    // to (5, 4) is one new line and four spaces. Within a row, going right prints spaces, and
    // going left a CR and spaces from the margin.
    screen.set_cursor(GetParam().row, GetParam().column);
    // Blanking the whole page must add nothing to the output of the move, nor shift the cursor.
    screen.window_blank(0, 0x07, ScreenWindow{.top = 0, .left = 0, .bottom = 24, .right = 79});
    out.flush();
    EXPECT_EQ(os.written, GetParam().drawn);
    // The page holds the row asked for, though the terminal itself may have gone down just one
    // line.
    EXPECT_EQ(screen.page().cursor_row(), GetParam().row);
    EXPECT_EQ(screen.page().cursor_column(), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Moves, TerminalTeletype, ::testing::ValuesIn(teletype_cases),
                         rmkit::testing::case_name);

TEST(TerminalScreen, DumbTerminalIsATeletype) {
    EXPECT_EQ(drawing_for("dumb"), Drawing::teletype);
    EXPECT_EQ(drawing_for("xterm"), Drawing::sequences);
    // A null name, as getenv gives when TERM is not set, counts as a terminal that takes
    // sequences.
    EXPECT_EQ(drawing_for(nullptr), Drawing::sequences);
}

TEST(TerminalScreen, TrackedOutputMovesTheCursorAsATeletype) {
    Drawn drawn;
    drawn.type("abc\r\nde");
    EXPECT_EQ(drawn.screen.page().cursor_row(), 1);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 2);
    // 2 + 78 = 80 columns: the wrap comes with the last character, not with the one after it.
    drawn.type(std::string(78, 'x'));   // fills the row: the cursor wraps
    EXPECT_EQ(drawn.screen.page().cursor_row(), 2);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 0);
}

struct ScrollCase {
    const char* name;
    std::string typed;
    // 0 blanks the whole window.
    uint8_t lines;
    // Top, left, bottom, right, counted from 0 with both ends included.
    ScreenWindow window;
    std::string drawn;
};

// Each row of the window is redrawn from the page, then the colours are reset and the cursor put
// back. The window {2, 5, 3, 7} is two rows of three blanks, from 3;6 and 4;6. Clipping {24, 78,
// 30, 200} leaves the last two cells of the bottom row.
const ScrollCase scroll_cases[] = {
    {"blank_puts_the_cursor_back", "X", 0, {2, 5, 3, 7},
     "\x1b[3;6H\x1b[0m   \x1b[4;6H\x1b[0m   \x1b[0m\x1b[1;2H"},
    {"scroll_draws_what_moved_up", "ab\r\ncd", 1, {0, 0, 1, 1},
     "\x1b[1;1H\x1b[0mcd\x1b[2;1H\x1b[0m  \x1b[0m\x1b[2;3H"},
    {"window_clipped_to_the_page", "", 0, {24, 78, 30, 200},
     "\x1b[25;79H\x1b[0m  \x1b[0m\x1b[1;1H"},
    {"window_off_the_page_draws_nothing", "", 0, {30, 0, 40, 79}, "\x1b[0m\x1b[1;1H"},
};

class TerminalScreenScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(TerminalScreenScroll, DrawsTheWindowAsThePageNowStands) {
    const ScrollCase& scroll = GetParam();
    Drawn drawn;
    // Typed before the scroll, since the rows that move up are drawn from what the page holds.
    drawn.type(scroll.typed);
    drawn.screen.window_blank(scroll.lines, 0x07, scroll.window);
    EXPECT_EQ(drawn.flushed(), scroll.drawn);
}

INSTANTIATE_TEST_SUITE_P(Windows, TerminalScreenScroll, ::testing::ValuesIn(scroll_cases),
                         rmkit::testing::case_name);

struct AttributeCase {
    const char* name;
    uint8_t attribute;
    const char* sequence;
};

class AttributeSequence : public ::testing::TestWithParam<AttributeCase> {};

// The low four bits are the foreground, with the top one of them as bold, and the high bits the
// background. PC and ANSI numbering swap red and blue: 0x4E has background 4, red, which is ANSI
// 41, and foreground 6 with bold, which is 1;33. Grey on black is a plain reset, leaving the
// terminal its own default colours.
TEST_P(AttributeSequence, PcColoursBecomeAnsiColours) {
    EXPECT_EQ(attribute_sequence(GetParam().attribute), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(Attributes, AttributeSequence,
                         ::testing::Values(AttributeCase{"grey_on_black", 0x07, "\x1b[0m"},
                                           AttributeCase{"white_on_blue", 0x1F, "\x1b[0;1;37;44m"},
                                           AttributeCase{"yellow_on_red", 0x4E, "\x1b[0;1;33;41m"},
                                           AttributeCase{"black_on_grey", 0x70, "\x1b[0;30;47m"},
                                           AttributeCase{"cyan_on_black", 0x03, "\x1b[0;36;40m"}),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
