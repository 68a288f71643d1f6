#include <gtest/gtest.h>

#include <filesystem>

#include "tests/dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

// The pager, its data block included, fits in four kilobytes.
constexpr uintmax_t pager_size_limit = 4096;

TEST(DosImages, PagerFitsInFourKilobytes) {
    const auto pager = dos_program_dir() / "PAGER.COM";
    ASSERT_TRUE(std::filesystem::exists(pager));
    EXPECT_LE(std::filesystem::file_size(pager), pager_size_limit);
}

}  // namespace
}  // namespace rmkit::dostest
