// The example programs on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tests/common/local_date.h"
#include "tests/host/pty_process.h"

namespace rmkit::host {
namespace {

using testing::PtyProcess;

bool ended_with_zero(std::optional<int> status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(KeysExample, ShowsEachKeyAndEndsOnEsc) {
    PtyProcess run(RMKIT_KEYS_PATH);
    ASSERT_TRUE(run.read_until("Esc ends"));
    // Sent all at once: every key still gets its line.
    run.send("a\x1b[A\x03\x1b[15~");
    run.read_settled();
    run.send("\x1b");
    EXPECT_TRUE(ended_with_zero(run.wait_exit()));
    const std::string& shown = run.shown();
    for (const char* line : {"key 1E61  scan 1E  char 61 'a'", "key 4800  scan 48  char 00",
                             "key 2E03  scan 2E  char 03", "key 3F00  scan 3F  char 00",
                             "key 011B  scan 01  char 1B"}) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in " << shown;
    }
}

using rmkit::test_support::local_date_text;

TEST(ClockExample, ShowsTheLocalDateAndEndsOnAKey) {
    PtyProcess run(RMKIT_CLOCK_PATH);
    ASSERT_TRUE(run.read_until("Ticks"));
    const std::string today = local_date_text();
    run.send("q");
    EXPECT_TRUE(ended_with_zero(run.wait_exit()));
    EXPECT_NE(run.shown().find("\x1b[11;31HDate   " + today), std::string::npos) << run.shown();
    EXPECT_NE(run.shown().find("\x1b[12;31HTime   "), std::string::npos);
}

}  // namespace
}  // namespace rmkit::host
