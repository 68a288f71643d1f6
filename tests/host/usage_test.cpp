// The host programs' usage: asked for, or given an argument they do not
// take, they answer at once, without a terminal and without waiting for keys.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <rmkit/platform/host/exit_status.h>
#include "common/case_name.h"
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

// Both suites are tables of cases that run the host programs as child processes. The first starts
// a program with no terminal and checks its exit status and both output streams. The second gives
// the pager a standard output that cannot take the usage text, and checks that the failure is
// reported in the status and on the error output.
struct UsageCase {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
    int status;
    bool on_standard_output;   // the usage's stream; the other stays empty
    // Stays empty in the help rows, where the check that reads it is skipped.
    const char* unknown = "";  // the argument named as not taken
};

// With several arguments, the one named is the first not taken: "file.txt" rather than "b", and
// "extra" after a "--help" that is accepted only when alone.
const UsageCase usage_cases[] = {
    {"pager_help", RMKIT_PAGER_PATH, {"--help"}, 0, true},
    {"pager_unknown_option", RMKIT_PAGER_PATH, {"-x"}, exit_usage, false, "-x"},
    {"pager_word", RMKIT_PAGER_PATH, {"file.txt", "b"}, exit_usage, false, "file.txt"},
    {"pager_help_and_more", RMKIT_PAGER_PATH, {"--help", "extra"}, exit_usage, false, "extra"},
    {"clock_help", RMKIT_CLOCK_PATH, {"--help"}, 0, true},
    {"clock_unknown_option", RMKIT_CLOCK_PATH, {"--version"}, exit_usage, false, "--version"},
    {"keys_help", RMKIT_KEYS_PATH, {"--help"}, 0, true},
    {"keys_unknown_option", RMKIT_KEYS_PATH, {"-h"}, exit_usage, false, "-h"},
    {"lines_help", RMKIT_LINES_PATH, {"--help"}, 0, true},
    {"lines_unknown_option", RMKIT_LINES_PATH, {"file"}, exit_usage, false, "file"},
};

class ProgramUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ProgramUsage, ShortUsageAndAStatusWithoutWaitingForKeys) {
    const testing::DetachedRun run =
        testing::run_without_terminal(GetParam().program, GetParam().arguments);
    // The status must be tested for presence before it is read, and WEXITSTATUS means something
    // only after a normal exit, so a failure here ends the test.
    ASSERT_TRUE(run.status && WIFEXITED(*run.status)) << "did not end by itself";
    EXPECT_EQ(WEXITSTATUS(*run.status), GetParam().status) << run.err;
    const std::string& usage = GetParam().on_standard_output ? run.out : run.err;
    const std::string& other = GetParam().on_standard_output ? run.err : run.out;
    // Keeps what follows the last slash. A path without one gives npos, and npos + 1 wraps to 0,
    // so the whole string is kept.
    const std::string name = std::string(GetParam().program).substr(
        std::string(GetParam().program).rfind('/') + 1);
    EXPECT_NE(usage.find("usage: " + name + "\n"), std::string::npos) << usage;
    EXPECT_EQ(other, "");
    if (!GetParam().on_standard_output) {
        // rfind with position 0 can match only at the start, so this line has to come before
        // everything else on the stream, the usage included.
        EXPECT_EQ(usage.rfind(name + ": unknown argument '" + GetParam().unknown + "'\n", 0), 0u)
            << usage;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramUsage, ::testing::ValuesIn(usage_cases),
                         rmkit::testing::case_name);

struct UsageWriteCase {
    const char* name;
    testing::RunOptions options;
    std::string message;
};

// Writing to /dev/full fails with ENOSPC and writing to a closed descriptor with EBADF. The
// expected lines end in the system's texts for these errors.
const UsageWriteCase usage_write_cases[] = {
    {"full_disk",
     {.arguments = {"--help"}, .stdout_file = "/dev/full", .stderr_to_pipe = true},
     "rmkit-pager: write error: No space left on device\n"},
    {"closed_output",
     {.arguments = {"--help"}, .stdout_shut = true, .stderr_to_pipe = true},
     "rmkit-pager: write error: Bad file descriptor\n"},
};

class UsageWrite : public ::testing::TestWithParam<UsageWriteCase> {};

// The usage is output as any other: one that cannot be written ends the
// program as every write error does.
TEST_P(UsageWrite, FailureEndsWithTheWriteErrorStatusAndItsLine) {
    testing::PtyProcess run(RMKIT_PAGER_PATH, GetParam().options);
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), exit_write_error);
    EXPECT_EQ(run.error_output(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Failures, UsageWrite, ::testing::ValuesIn(usage_write_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
