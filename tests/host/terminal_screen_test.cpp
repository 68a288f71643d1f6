#include "platform/host/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/host/fake_os.h"

namespace rmkit::host {
namespace {

using testing::FakeOs;

constexpr int stdout_fd = 1;

struct Drawn {
    FakeOs os;
    OutputBuffer out{os, stdout_fd};
    TerminalScreen screen{&out, true};

    std::string flushed() {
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
    EXPECT_EQ(drawn.flushed(), "\x1b[6;11H");
    EXPECT_EQ(drawn.screen.page().cursor_row(), 5);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 10);
}

TEST(TerminalScreen, TrackedOutputMovesTheCursorAsATeletype) {
    Drawn drawn;
    drawn.type("abc\r\nde");
    EXPECT_EQ(drawn.screen.page().cursor_row(), 1);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 2);
    drawn.type(std::string(78, 'x'));   // fills the row: the cursor wraps
    EXPECT_EQ(drawn.screen.page().cursor_row(), 2);
    EXPECT_EQ(drawn.screen.page().cursor_column(), 0);
}

TEST(TerminalScreen, BlankingDrawsTheWindowAndPutsTheCursorBack) {
    Drawn drawn;
    drawn.type("X");
    drawn.screen.scroll_up(0, 0x07, 2, 5, 3, 7);
    EXPECT_EQ(drawn.flushed(),
              "\x1b[3;6H\x1b[0m   "
              "\x1b[4;6H\x1b[0m   "
              "\x1b[0m\x1b[1;2H");
}

TEST(TerminalScreen, ScrollDrawsWhatMovedUp) {
    Drawn drawn;
    drawn.type("ab\r\ncd");
    drawn.screen.scroll_up(1, 0x07, 0, 0, 1, 1);
    EXPECT_EQ(drawn.flushed(),
              "\x1b[1;1H\x1b[0mcd"
              "\x1b[2;1H\x1b[0m  "
              "\x1b[0m\x1b[2;3H");
}

TEST(TerminalScreen, WindowIsClippedToThePage) {
    Drawn drawn;
    drawn.screen.scroll_up(0, 0x07, 24, 78, 30, 200);
    EXPECT_EQ(drawn.flushed(), "\x1b[25;79H\x1b[0m  \x1b[0m\x1b[1;1H");
}

struct AttributeCase {
    uint8_t attribute;
    const char* sequence;
};

class AttributeSequence : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeSequence, PcColoursBecomeAnsiColours) {
    EXPECT_EQ(attribute_sequence(GetParam().attribute), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(Attributes, AttributeSequence,
                         ::testing::Values(AttributeCase{0x07, "\x1b[0m"},
                                           AttributeCase{0x1F, "\x1b[0;1;37;44m"},   // white on blue
                                           AttributeCase{0x4E, "\x1b[0;1;33;41m"},   // yellow on red
                                           AttributeCase{0x70, "\x1b[0;30;47m"},     // reverse
                                           AttributeCase{0x03, "\x1b[0;36;40m"}));   // cyan

}  // namespace
}  // namespace rmkit::host
