// The data block is no part of the .COM file but for its texts: the start-up
// clears it and copies them in. Two runs in one DOSBox session, the first
// leaving the whole block dirty in the memory the second is loaded into,
// must both start with the block as a program starts with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/child_process.h"
#include "dos/dosbox_run.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds run_limit{60'000};

TEST(DosBlockTail, IsFreshAtEntryAfterAProgramLeftItDirty) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    DosDrive drive;
    drive.copy_program("BLKTAIL.COM");
    const auto config = drive.write_config({"BLKTAIL.COM>FIRST.TXT", "BLKTAIL.COM>SECOND.TXT"});
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(run_limit));
    const std::string first = drive.read("FIRST.TXT");
    const std::string second = drive.read("SECOND.TXT");
    EXPECT_EQ(first.substr(4), " fresh");
    // Loaded where the first run left its bytes, or the test proves nothing.
    ASSERT_EQ(second.substr(0, 4), first.substr(0, 4));
    EXPECT_EQ(second.substr(4), " fresh");
}

}  // namespace
}  // namespace rmkit::dostest
