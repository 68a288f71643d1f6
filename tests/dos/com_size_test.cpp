#include <gtest/gtest.h>

#include <filesystem>

#include "common/case_name.h"
#include "dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

using rmkit::testing::PrintTo;

// A .COM carries the services and the data block only when something it
// links uses them. The programs of the tree no larger than they were before
// the port's operations were bound at link time; the smallest ones near
// what their machine code needs.
struct ImageLimit {
    const char* name;
    const char* file;
    uintmax_t most_bytes;
};

constexpr ImageLimit image_limits[] = {
    {"empty", "EMPTY.COM", 256},   {"one_text", "ONETEXT.COM", 384}, {"pager", "PAGER.COM", 2343},
    {"clock", "CLOCK.COM", 2471}, {"keys", "KEYS.COM", 1511},       {"selftest", "SELFTEST.COM", 10775},
};

class DosImageSize : public ::testing::TestWithParam<ImageLimit> {};

TEST_P(DosImageSize, IsWithinItsLimit) {
    const auto image = dos_program_dir() / GetParam().file;
    ASSERT_TRUE(std::filesystem::exists(image));
    EXPECT_LE(std::filesystem::file_size(image), GetParam().most_bytes);
}

INSTANTIATE_TEST_SUITE_P(Programs, DosImageSize, ::testing::ValuesIn(image_limits), rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::dostest
