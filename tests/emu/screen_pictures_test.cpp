// The pictures of the pager's screens in docs/screens are what the build's
// rmkit-run --screens draws of the pager: one at each wait for a key.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <rmkit/platform/screen/page_picture.h>

namespace {

TEST(PagerPictures, TheBuildDrawsThePicturesTheDocsShow) {
    for (const std::filesystem::path& font : rmkit::screen::console_setup_fonts())
        if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed";
    const std::filesystem::path drawn =
        std::filesystem::temp_directory_path() / ("rmkit_pager_screens_" + std::to_string(::getpid()));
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

}  // namespace
