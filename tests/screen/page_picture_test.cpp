// The text page as a picture: the PC's font from console-setup's VGA fonts,
// the 16 colours, the ninth pixel column, the cursor, and PNG files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <rmkit/platform/screen/page_picture.h>

namespace rmkit::screen {
namespace {

using devices::Cell;
using devices::TextScreen;

// One missing font is enough for false, since the fixture loads the whole default set at once.
bool fonts_installed() {
    for (const std::filesystem::path& font : console_setup_fonts())
        if (!std::filesystem::exists(font)) return false;
    return true;
}

class PagePicture : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here returns from SetUp and keeps the test body from running, so no body sees
        // font_ unloaded.
        if (!fonts_installed()) GTEST_SKIP() << "console-setup-linux's VGA fonts are not installed";
        font_ = load_pc_font();
    }
    // Pixels lie row after row, one colour number each: in a picture 720 wide, x 17 and y 16 is
    // index 16 * 720 + 17 = 11537. Nothing checks the range, so x and y must lie inside the
    // picture.
    uint8_t at(const Picture& picture, int x, int y) const {
        return picture.pixels[static_cast<size_t>(y * picture.width + x)];
    }
    PcFont font_{};
};

TEST_F(PagePicture, EveryCodePage437CharacterHasItsGlyph) {
    // Each differs from the blank but the blanks themselves (00h, 20h, FFh).
    const Glyph blank = font_.glyphs[' '];
    for (int character = 0; character < 256; ++character) {
        const bool is_blank = character == 0 || character == ' ' || character == 0xFF;
        EXPECT_EQ(font_.glyphs[static_cast<size_t>(character)] == blank, is_blank) << character;
    }
    // Two glyphs the fonts list under a near code point.
    EXPECT_NE(font_.glyphs[0x10], font_.glyphs[0x11]);
    Glyph full_block;
    // Each byte is one row of eight pixels, so FFh in every row lights the whole glyph.
    full_block.fill(0xFF);
    EXPECT_EQ(font_.glyphs[0xDB], full_block);
}

TEST_F(PagePicture, ACellIsItsGlyphInItsForegroundOnItsBackground) {
    TextScreen page;
    page.set_cursor_shape(TextScreen::cursor_hidden, 0);
    page.set_cell(1, 2, Cell{0xDB, 0x1E});   // full block: yellow on blue
    // 9Ch splits into foreground Ch and high digit 9, which is the blink bit 8 plus background 1.
    // The space lights no pixel, so the whole cell must come out as 1.
    page.set_cell(1, 3, Cell{' ', 0x9C});    // blinking light red on blue: shown as blue
    const Picture picture = draw_page(page, font_);
    // 80 columns of 9 pixels and 25 rows of 16 lines.
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 400);
    // Row 1 covers y 16 to 31, column 2 covers x 18 to 26 and column 3 covers x 27 to 35.
    for (int y = 16; y < 32; ++y) {
        // The block is one of the characters that fill the ninth column too.
        for (int x = 18; x < 27; ++x) EXPECT_EQ(at(picture, x, y), 14) << x << "," << y;
        for (int x = 27; x < 36; ++x) EXPECT_EQ(at(picture, x, y), 1);
    }
    // The pixels just left of the block and just above it belong to untouched cells, so a cell
    // drawn one pixel off would show here.
    EXPECT_EQ(at(picture, 17, 16), 0);
    EXPECT_EQ(at(picture, 18, 15), 0);
}

TEST_F(PagePicture, LineCharactersRepeatTheirEighthColumnInTheNinth) {
    TextScreen page;
    page.set_cell(0, 0, Cell{0xC4, 0x07});   // ─ joins the next cell
    page.set_cell(0, 1, Cell{'-', 0x07});    // - does not
    const Picture picture = draw_page(page, font_);
    int lit_joined = 0;
    // Cell 0 covers x 0 to 8, so x 7 is its eighth column and x 8 its ninth; the ninth column of
    // cell 1 is x 17.
    for (int y = 0; y < glyph_rows; ++y) {
        EXPECT_EQ(at(picture, 8, y), at(picture, 7, y)) << y;
        lit_joined += at(picture, 8, y) == 7;
        EXPECT_EQ(at(picture, 17, y), 0) << y;
    }
    // Equal columns alone would also hold for an empty glyph; at least one line must be lit in
    // colour 7.
    EXPECT_GT(lit_joined, 0);
}

TEST_F(PagePicture, TheCursorIsAnUnderlineUnlessHiddenOrOffThePage) {
    struct Case {
        const char* name;
        uint8_t row, column, start, end;
        // Lines count from the top of the cell and both ends are included. With -1 for both, no y
        // from 0 up matches, so every line is expected dark.
        int first_line, last_line;   // -1: none drawn
    };
    // Shapes given in the range 0 to 7 are expected stretched to the 16-line cell: start 6 becomes
    // 2 * 6 + 1 = 13 and end 7 becomes 2 * 7 = 14. The shape 0Eh to 0Fh is taken as it stands. Bit
    // 20h in the start hides the cursor, and row 25 is one past the last.
    const Case cases[] = {
        {"underline", 2, 5, 0x06, 0x07, 13, 14},
        {"block", 2, 5, 0x00, 0x07, 1, 14},
        {"lines_of_the_vga", 2, 5, 0x0E, 0x0F, 14, 15},
        {"hidden", 2, 5, 0x26, 0x07, -1, -1},
        {"off_the_page", 25, 5, 0x06, 0x07, -1, -1},
    };
    for (const Case& c : cases) {
        TextScreen page;
        // A space has no lit pixels of its own, so colour 10 in this cell can come only from the
        // cursor.
        page.set_cell(2, 5, Cell{' ', 0x0A});
        page.set_cursor(c.row, c.column);
        page.set_cursor_shape(c.start, c.end);
        const Picture picture = draw_page(page, font_);
        for (int y = 0; y < glyph_rows; ++y) {
            const bool drawn = y >= c.first_line && y <= c.last_line;
            // Samples one pixel near the middle of each line of cell 2,5: x is 5 * 9 + 4 = 49 and
            // y runs from 32 to 47.
            EXPECT_EQ(at(picture, 5 * cell_columns + 4, 2 * glyph_rows + y), drawn ? 10 : 0) << c.name << " " << y;
        }
    }
}

TEST_F(PagePicture, APngFileHoldsThePictureAndAnythingElseIsRefused) {
    TextScreen page;
    // The foreground falls from 15 to 0 as the high digit rises, so column 3 gets attribute 3Ch
    // and all 16 colours appear as foregrounds.
    for (uint8_t column = 0; column < 16; ++column)
        page.set_cell(0, column, Cell{static_cast<uint8_t>('A' + column), static_cast<uint8_t>(column << 4 | (15 - column))});
    const Picture picture = draw_page(page, font_);
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rmkit_picture_" + std::to_string(::getpid()) + ".png");
    write_png(picture, path);
    EXPECT_EQ(read_png(path), picture);
    // The unnamed stream closes at the end of this statement, so the text has replaced the PNG on
    // disk before read_png opens it.
    std::ofstream(path, std::ios::binary) << "not a picture";
    EXPECT_THROW(read_png(path), std::runtime_error);
    std::filesystem::remove(path);
    EXPECT_THROW(write_png(picture, "/nonexistent/folder/x.png"), std::runtime_error);
}

TEST(PcFont, AFileThatIsNoFontOrDrawsTooFewCharactersIsNamed) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rmkit_font_" + std::to_string(::getpid()) + ".psf");
    std::ofstream(path, std::ios::binary) << "plain text";
    try {
        load_pc_font({path});
        // Reached only when nothing was thrown; without it a load that succeeds would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is no PSF1 font"), std::string::npos) << error.what();
    }
    std::filesystem::remove(path);
    // The part above needs no installed font, which is why this test stands outside the fixture
    // and leaves here instead of skipping.
    if (!fonts_installed()) return;
    // The first font alone lacks some of code page 437's glyphs.
    try {
        load_pc_font({console_setup_fonts().front()});
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no font given draws code page 437's 01h (U+263A)"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace rmkit::screen
