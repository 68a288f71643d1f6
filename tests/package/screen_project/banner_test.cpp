// The source's screen on the simulated PC is the one the .COM's test expects.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <rmkit/platform/screen/page_text.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "banner.h"

TEST(Banner, DrawsTheScreenTheComTestExpects) {
    rmkit::sim::SimPc pc;
    rmkit::sim::run_program(pc, banner_main);
    std::ifstream file{BANNER_SCREEN, std::ios::binary};
    const std::string expected{std::istreambuf_iterator<char>{file}, {}};
    const std::optional<std::string> differs =
        rmkit::screen::page_difference(rmkit::screen::page_text(pc.screen()), expected);
    EXPECT_FALSE(differs) << *differs;
}
