// The text page as text: code page 437 in UTF-8, one line a row, and where
// two such texts part.
#include <gtest/gtest.h>

#include <string>

#include <rmkit/platform/screen/page_text.h>

namespace rmkit::screen {
namespace {

using devices::Cell;
using devices::TextScreen;

// Every row of the page text ends in a line feed, so an empty row is a lone one.
std::string blank_rows(int count) { return std::string(static_cast<size_t>(count), '\n'); }

TEST(PageText, ABlankPageIsTwentyFiveEmptyLines) {
    EXPECT_EQ(page_text(TextScreen{}), blank_rows(25));
    // The constructor's argument is the number of rows.
    EXPECT_EQ(page_text(TextScreen{50}), blank_rows(50));
}

TEST(PageText, CellsShowAsCodePage437AndTrailingBlanksAreDropped) {
    struct Case {
        uint8_t character;
        const char* utf8;
    };
    // Edges of each range: control glyphs, ASCII, 7Fh, accented, box, Greek, the last.
    const Case cases[] = {
        {0x00, " "},  {0x01, "☺"},  {0x1F, "▼"},  {0x20, " "},  {'A', "A"},   {0x7E, "~"},
        {0x7F, "⌂"},  {0x80, "Ç"},  {0x9E, "₧"},  {0xB0, "░"},  {0xC4, "─"},  {0xDB, "█"},
        {0xE0, "α"},  {0xE6, "µ"},  {0xFE, "■"},  {0xFF, "\u00A0"},
    };
    // Column 0 is never set, so the expected row starts with a space: blanks are dropped only at
    // the end of a row, not at its start.
    for (const Case& c : cases) {
        TextScreen page;
        page.set_cell(3, 1, Cell{'x', 0x07});
        page.set_cell(3, 2, Cell{c.character, 0x1F});
        page.set_cell(3, 3, Cell{0x00, 0x07});   // trailing: dropped like a blank
        page.set_cell(3, 79, Cell{0x20, 0x4E});
        // For 00h and 20h nothing but blanks follows the x, so the row ends there. FFh looks blank
        // too but is kept, as a no-break space.
        const bool blank = c.character == 0x00 || c.character == 0x20;   // trailing too
        // Three rows above, the row itself and 21 below make the page's 25.
        EXPECT_EQ(page_text(page), blank_rows(3) + " x" + (blank ? "" : c.utf8) + "\n" + blank_rows(21))
            << int{c.character};
        // Taken alone, a blank cell still gives its space; the dropping belongs to page_text.
        EXPECT_EQ(utf8_of_cell(c.character), c.utf8);
    }
}

TEST(PageText, AFullRowKeepsItsEightyCharacters) {
    TextScreen page;
    // Row 24 is the last, and with column 79 filled there is nothing to drop.
    for (uint8_t column = 0; column < TextScreen::columns; ++column) page.set_cell(24, column, Cell{0xCD, 0x07});
    std::string row;
    for (int i = 0; i < 80; ++i) row += "═";
    EXPECT_EQ(page_text(page), blank_rows(24) + row + "\n");
}

TEST(PageText, ACellOffThePageIsNotWritten) {
    TextScreen page;
    // Row 25 and column 80 are each the first past the edge. Column 80 must not wrap round to the
    // start of row 1 either, or the page would not stay blank.
    page.set_cell(25, 0, Cell{'x', 0x07});
    page.set_cell(0, 80, Cell{'x', 0x07});
    EXPECT_EQ(page_text(page), blank_rows(25));
}

TEST(PageDifference, NamesTheFirstRowAndColumnThatDifferAndShowsBothRows) {
    struct Case {
        const char* name;
        std::string got;
        std::string wanted;
        std::string message;   // empty: the same
    };
    // Rows and columns count from 0. Where one row is shorter, the difference is at the first
    // character it lacks: xy against xyz parts at column 2. The two box characters in
    // inside_a_character share their first two bytes and part at the third, yet the column named
    // is the character's own, 0.
    const Case cases[] = {
        {"same", "ab\n\n", "ab\n\n", ""},
        {"column", "ab\nxyz\n", "ab\nxYz\n", "row 1, column 1:\n  shown:    |xyz|\n  expected: |xYz|"},
        {"shorter_row", "ab\nxy\n", "ab\nxyz\n", "row 1, column 2:\n  shown:    |xy|\n  expected: |xyz|"},
        // Columns count characters, not bytes: ═ is three bytes.
        {"after_wide_characters", "══a\n", "══b\n", "row 0, column 2:"},
        {"inside_a_character", "═\n", "║\n", "row 0, column 0:"},
        {"missing_row", "a\n", "a\nb\n", "row 1, column 0:\n  shown:    |(no such row)|\n  expected: |b|"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> differs = page_difference(c.got, c.wanted);
        if (c.message.empty()) {
            EXPECT_FALSE(differs) << c.name;
            continue;
        }
        // Stops the test when there is no message, since the next check reads through differs.
        ASSERT_TRUE(differs) << c.name;
        // Searches instead of comparing whole texts because some cases give only the start of the
        // message.
        EXPECT_NE(differs->find("the screen differs at " + c.message), std::string::npos) << c.name << ": " << *differs;
    }
}

}  // namespace
}  // namespace rmkit::screen
