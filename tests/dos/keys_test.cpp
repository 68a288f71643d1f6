// KEYS.COM in DOSBox: the key codes the real BIOS keyboard service hands
// DosPort::key_read, and the start-up code's status 0 when a program
// returns; and keys typed at a program that waits through DOS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/dosbox_run.h"
#include "dos/typed_run.h"

namespace rmkit::dostest {
namespace {

TEST(DosKeys, BiosKeyCodesWithEnhancedOnlyKeysDropped) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    if (!std::filesystem::exists(dos_program_dir() / "KEYS.COM")) GTEST_SKIP() << "no KEYS.COM";
    // F11 is reported only by the enhanced keyboard functions, so it never
    // arrives; the gray Up key (48E0h in the buffer) comes with character
    // code 00h.
    const TypedRun run = run_typed("KEYS.COM", {KeyCode::of(0x1E, 'a'), KeyCode::of(0x3B, 0), KeyCode::of(0x85, 0),
                                                KeyCode::of(0x48, 0xE0), KeyCode::of(0x01, 0x1B)});
    ASSERT_EQ(run.problem, "");
    EXPECT_EQ(run.output,
              "Press keys; Esc ends.\r\n"
              "key 1E61  scan 1E  char 61 'a'\r\n"
              "key 3B00  scan 3B  char 00\r\n"
              "key 4800  scan 48  char 00\r\n"
              "key 011B  scan 01  char 1B\r\n");
    EXPECT_EQ(run.status, 0);
}

// Keys typed at a program that is busy before each wait and drains the
// keyboard first, then waits through DOS: each key reaches it once, in
// order, whatever the machine's speed.
TEST(DosKeys, ReachAProgramBusyBeforeEachWaitThatWaitsThroughDos) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const TypedRun run = run_typed("WAITS.COM", {KeyCode::of(0x1E, 'a'), KeyCode::of(0x30, 'b'),
                                                 KeyCode::of(0x2E, 'c'), KeyCode::of(0x20, 'd')});
    ASSERT_EQ(run.problem, "");
    EXPECT_EQ(run.output, "abcd");
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace rmkit::dostest
