// The pager run end to end on the simulated PC.
#include <string>
#include <vector>

#include "pager.h"
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

constexpr KeyCode key_page = KeyCode::of(0x39, ' ');
// Six screens are each followed by a wait, and the seventh wait comes after the final X. The
// helpers and the expected piece counts all depend on this number.
constexpr size_t waits_per_run = 7;

class PagerTest : public SimTest {
protected:
    // Each wait but the last gets a blank; the last gets `last`.
    RunResult run_with_last_key(KeyCode last) {
        for (size_t i = 0; i + 1 < waits_per_run; ++i) pc.type_when_waited(key_page);
        pc.type_when_waited(last);
        return run_program(pc, pager::pager_main);
    }

    // The output written before each key_read, and after the last one.
    std::vector<std::string> output_between_key_reads() const {
        std::vector<std::string> pieces(1);
        for (const Call& call : pc.calls()) {
            if (call.op == Op::key_read) pieces.emplace_back();
            pieces.back() += pc.written(call);
        }
        return pieces;
    }
};

// Five screens of 20 lines make 5 * 1600 = 8000 bytes, the sixth has 17 lines or 1360 bytes, and
// the X adds one: 9361.
TEST_F(PagerTest, WritesSixScreensTheXAndNothingAfterTheLastKey) {
    const RunResult result = run_with_last_key(KeyCode::of(0x1E, 'a'));
    ASSERT_FALSE(result.stalled);
    EXPECT_EQ(pc.output().size(), 9361u);

    const std::vector<std::string> pieces = output_between_key_reads();
    ASSERT_EQ(pieces.size(), waits_per_run + 1);
    for (size_t screen = 0; screen < 5; ++screen) EXPECT_EQ(pieces[screen].size(), 1600u) << screen;
    EXPECT_EQ(pieces[5].size(), 1360u);
    EXPECT_EQ(pieces[6], "X");
    EXPECT_EQ(pieces[7], "");
    EXPECT_EQ(pc.output().substr(pc.output().size() - 3), "\r\nX");
}

TEST_F(PagerTest, FirstScreenShowsTheScratchAsTheDumpLeavesIt) {
    run_with_last_key(key_page);
    const std::string first_screen = output_between_key_reads()[0];
    constexpr size_t line_bytes = 80;
    constexpr size_t line_of_0080 = 8;
    EXPECT_EQ(first_screen.substr(line_of_0080 * line_bytes, line_bytes),
              "1234:0080  00 00 30 30 00 30 00 00 - 00 00 00 00 00 00 00 00  ..00.0..........\r\n");
    EXPECT_EQ(first_screen.substr(0, line_bytes),
              "1234:0000  00 00 00 00 00 00 00 00 - 00 00 00 00 00 00 00 00  ................\r\n");
}

// Screen six starts after 5 * 20 * 16 = 1600 bytes, which is 0640h. Its seventeenth line starts at
// 0740h, and that line's last byte is 074Fh, or 1871.
TEST_F(PagerTest, LastScreenEndsAtOffset1871) {
    run_with_last_key(key_page);
    const std::string last_screen = output_between_key_reads()[5];
    EXPECT_EQ(last_screen.substr(0, 10), "1234:0640 ");
    EXPECT_EQ(last_screen.substr(last_screen.size() - 80, 10), "1234:0740 ");
}

struct ExitCase {
    const char* name;
    KeyCode key;
    uint8_t status;
};

class PagerExitTest : public PagerTest, public ::testing::WithParamInterface<ExitCase> {};

// The status is the character half of the key code. F1 has character 0, so it exits with 0
// whatever its scan code.
TEST_P(PagerExitTest, ExitStatusIsTheLastKeysCharacter) {
    const RunResult result = run_with_last_key(GetParam().key);
    ASSERT_TRUE(result.exit_status.has_value());
    EXPECT_EQ(*result.exit_status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Keys, PagerExitTest,
                         ::testing::Values(ExitCase{"letter", KeyCode::of(0x10, 'q'), 'q'},
                                           ExitCase{"escape", KeyCode::of(0x01, 0x1B), 27},
                                           ExitCase{"enter", KeyCode::of(0x1C, 0x0D), 13},
                                           ExitCase{"f1", KeyCode::of(0x3B, 0x00), 0}),
                         ::testing::PrintToStringParamName());

TEST_F(PagerTest, KeyTypedDuringAScreenIsDroppedByTheNextWait) {
    // One millisecond of virtual time falls while the first screen is being written, so the key is
    // already queued when the wait begins.
    pc.type_at(pc.now_ns() + ns_per_ms, KeyCode::of(0x2C, 'z'));
    const RunResult result = run_with_last_key(KeyCode::of(0x1E, 'a'));
    EXPECT_EQ(result.exit_status, 'a');
    const std::vector<Call> reads = calls_of(Op::key_read);
    // The extra read is the one that removes 'z' from the queue. All seven waits still take a
    // scripted key, which is why the status is 'a'.
    ASSERT_EQ(reads.size(), waits_per_run + 1);
    EXPECT_EQ(reads[0].result, KeyCode::of(0x2C, 'z').value);   // drained, not delivered
    EXPECT_EQ(output_between_key_reads()[1].size(), 0u);         // the same wait went on
}

// Three keys answer the first three waits, so a fourth screen is written before the wait that
// finds no key. A stalled run has no exit status.
TEST_F(PagerTest, RunWithTooFewKeysStallsInsteadOfHanging) {
    for (int i = 0; i < 3; ++i) pc.type_when_waited(key_page);
    const RunResult result = run_program(pc, pager::pager_main);
    EXPECT_TRUE(result.stalled);
    EXPECT_FALSE(result.exit_status.has_value());
    EXPECT_EQ(pc.output().size(), 4u * 1600u);
}

}  // namespace
}  // namespace rmkit::sim::testing
