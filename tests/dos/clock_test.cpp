// CLOCK.COM in DOSBox: the CMOS clock read through real port accesses, on a
// screen placed and cleared through the real BIOS, until a key is pressed.
// DOSBox's clock registers follow the host's local time.
#include <gtest/gtest.h>


#include <filesystem>
#include <regex>
#include <string>

#include "common/local_date.h"
#include "dos/dosbox_run.h"
#include "dos/typed_run.h"

namespace rmkit::dostest {
namespace {

using rmkit::test_support::local_date_text;

TEST(DosClock, ShowsTheHostsDateAndATimeUntilAKey) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    if (!std::filesystem::exists(dos_program_dir() / "CLOCK.COM")) GTEST_SKIP() << "no CLOCK.COM";
    const std::string date_before = local_date_text();
    const TypedRun run = run_typed("CLOCK.COM", {KeyCode::of(0x39, ' ')});
    const std::string date_after = local_date_text();
    ASSERT_EQ(run.problem, "");
    EXPECT_EQ(run.status, 0);
    std::smatch shown;
    const std::regex reading{"Date   (\\d{4}-\\d\\d-\\d\\d)Time   ([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d"};
    ASSERT_TRUE(std::regex_search(run.output, shown, reading)) << run.output;
    // Unless the run spans midnight, the date is the host's.
    if (date_before == date_after) {
        EXPECT_EQ(shown[1], date_before);
    }
}

}  // namespace
}  // namespace rmkit::dostest
