// The pictures of the pager's screens in docs/screens are what the build's
// rmkit-run --screens draws of the pager: one at each wait for a key; and
// the row HELLO.COM writes into video memory is drawn in its colours.
#include <gtest/gtest.h>
#include <png.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <rmkit/platform/screen/page_picture.h>

namespace {

bool fonts_installed() {
    for (const std::filesystem::path& font : rmkit::screen::console_setup_fonts())
        if (!std::filesystem::exists(font)) return false;
    return true;
}

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}

TEST(PagerPictures, TheBuildDrawsThePicturesTheDocsShow) {
    if (!fonts_installed()) GTEST_SKIP() << "console-setup-linux's VGA fonts are not installed";
    const std::filesystem::path drawn = scratch("rmkit_pager_screens");
    const std::string command = "'" RMKIT_RUN_PATH "' '" RMKIT_DOS_DIR "/PAGER.COM' --keys "
                                "'Space Space Space Space Space Space q' --screens '" +
                                drawn.string() + "' > /dev/null";
    const int status = ::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 'q');
    const std::filesystem::path docs = std::filesystem::path(RMKIT_SOURCE_DIR) / "docs" / "screens";
    // Six screens and the last, after the X.
    for (int screen = 1; screen <= 7; ++screen) {
        const std::string name = "screen-0" + std::to_string(screen) + ".png";
        EXPECT_EQ(rmkit::screen::read_png(drawn / name), rmkit::screen::read_png(docs / name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(drawn / "screen-08.png"));
    std::filesystem::remove_all(drawn);
}

// The VGA's 16 text colours as RGB, by attribute nibble.
constexpr std::array<uint32_t, 16> vga_colours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A PNG file's pixels as RGB, read by libpng itself.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    uint32_t at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    }
};

RgbPicture read_rgb(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbPicture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.bytes.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// The colours a cell of the 9 x 16 pixel grid holds, each once.
std::vector<uint32_t> cell_colours(const RgbPicture& picture, int row, int column) {
    std::vector<uint32_t> colours;
    for (int y = row * 16; y < row * 16 + 16; ++y) {
        for (int x = column * 9; x < column * 9 + 9; ++x) {
            const uint32_t colour = picture.at(x, y);
            if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
        }
    }
    std::sort(colours.begin(), colours.end());
    return colours;
}

// "Hello" with INT 21h 09h, the date with 2Ah and a coloured row written
// into video memory: the program runs to its end and the picture shows the
// row in its colours, a full block in each foreground colour, a blank in
// each background colour, and a text yellow on blue.
TEST(ScreenPicture, ShowsTheRowWrittenIntoVideoMemoryInItsColours) {
    if (!fonts_installed()) GTEST_SKIP() << "console-setup-linux's VGA fonts are not installed";
    const std::filesystem::path png = scratch("rmkit_hello") += ".png";
    const std::string command =
        "'" RMKIT_RUN_PATH "' '" RMKIT_DOS_DIR "/HELLO.COM' --screen-png '" + png.string() + "' > /dev/null";
    const int status = ::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const RgbPicture picture = read_rgb(png);
    std::filesystem::remove(png);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 400);
    constexpr int row = 4;
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(cell_colours(picture, row, colour), std::vector<uint32_t>{vga_colours[colour]})
            << "foreground " << colour;
    }
    for (int colour = 0; colour < 8; ++colour) {
        EXPECT_EQ(cell_colours(picture, row, 16 + colour), std::vector<uint32_t>{vga_colours[colour]})
            << "background " << colour;
    }
    for (int column = 25; column < 32; ++column) {
        EXPECT_EQ(cell_colours(picture, row, column), (std::vector<uint32_t>{vga_colours[1], vga_colours[14]}))
            << "column " << column;
    }
    // The rest of the row, and the row below, stay grey on black blanks.
    EXPECT_EQ(cell_colours(picture, row, 79), std::vector<uint32_t>{vga_colours[0]});
    EXPECT_EQ(cell_colours(picture, row + 1, 0), std::vector<uint32_t>{vga_colours[0]});
}

}  // namespace
