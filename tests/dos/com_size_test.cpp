#include <gtest/gtest.h>

#include <filesystem>

#include "dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

// The pager fits in two and three quarter kilobytes: its data block's texts
// are in the file, the block's zero tail is not; the runtime's divide-error
// handler and stack guard are.
constexpr uintmax_t pager_size_limit = 2816;

TEST(DosImages, PagerFitsInTwoAndThreeQuarterKilobytes) {
    const auto pager = dos_program_dir() / "PAGER.COM";
    ASSERT_TRUE(std::filesystem::exists(pager));
    EXPECT_LE(std::filesystem::file_size(pager), pager_size_limit);
}

}  // namespace
}  // namespace rmkit::dostest
