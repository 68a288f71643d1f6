#include <gtest/gtest.h>

#include <filesystem>

#include "common/case_name.h"
#include "dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

using rmkit::testing::PrintTo;

// A .COM carries the services and the data block only when something it
// links uses them. The tree's programs at most the sizes they had while every
// program carried every service, with the runtime's divide-error handler and
// stack guard, which every program carries and whose message uses the
// block's digits; the pager and the keys program at most what they were
// before that handler too.
struct ImageLimit {
    const char* name;
    const char* file;
    uintmax_t most_bytes;
};

constexpr ImageLimit image_limits[] = {
    {"empty", "EMPTY.COM", 935},  {"one_text", "ONETEXT.COM", 1079}, {"pager", "PAGER.COM", 2343},
    {"clock", "CLOCK.COM", 2887}, {"keys", "KEYS.COM", 1511},        {"selftest", "SELFTEST.COM", 11159},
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
