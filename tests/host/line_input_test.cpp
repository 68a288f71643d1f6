// A line read from the keyboard terminal while keys are taken raw.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using testing::PtyProcess;

// Waits, bounded, until line editing is on (or off) on the terminal.
bool line_editing_becomes(PtyProcess& run, bool on) {
    for (int tries = 0; tries < 300; ++tries) {
        if (((run.modes().c_lflag & ICANON) != 0) == on) return true;
        ::usleep(10'000);
    }
    return false;
}

TEST(LineInput, TypedLineIsCookedAndEchoedThenKeysAreRawAgain) {
    PtyProcess run(RMKIT_LINE_PROGRAM_PATH);
    ASSERT_TRUE(line_editing_becomes(run, false)) << "raw for the first key";
    run.read_settled();   // past the wait's first look, which drops keys already there
    run.send("k");
    ASSERT_TRUE(line_editing_becomes(run, true)) << "cooked for the line";
    run.send("helo\x7flo\r");   // an edit: the DEL rubs out the 'o'
    ASSERT_TRUE(run.read_until("[hello]"));
    ASSERT_TRUE(line_editing_becomes(run, false)) << "raw again for the next key";
    run.read_settled();
    run.send("z");
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 7) << "hello, CR and LF";
    EXPECT_NE(run.shown().find("helo"), std::string::npos) << "the line is echoed as typed";
}

}  // namespace
}  // namespace rmkit::host
