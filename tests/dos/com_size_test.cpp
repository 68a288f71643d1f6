#include <gtest/gtest.h>

#include <filesystem>

#include "common/case_name.h"
#include "dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

using rmkit::testing::PrintTo;

// A .COM carries the services and the data block only when something it
// links uses them. Every program carries the runtime's divide-error and
// break handlers, its stack guard with the timer tick that checks it, and
// the stack's mark; the divide-error handler formats its digits itself, so
// a program that uses no block carries none. The limits are the sizes the programs have, to
// catch growth.
struct ImageLimit {
    const char* name;
    const char* file;
    uintmax_t most_bytes;
};

constexpr ImageLimit image_limits[] = {
    {"empty", "EMPTY.COM", 341},  {"one_text", "ONETEXT.COM", 407}, {"pager", "PAGER.COM", 1416},
    {"clock", "CLOCK.COM", 1484}, {"keys", "KEYS.COM", 892},       {"selftest", "SELFTEST.COM", 8012},
    {"lines", "LINES.COM", 1355},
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
