// Standard input from a Linux pipe as the real programs read it: lines that
// end in LF alone end where the user expects, binary input passes unchanged
// when asked for, and a pipe left non-blocking by its parent loses nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include <rmkit/platform/host/host_main.h>
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using testing::InputRunOptions;

const std::string program = RMKIT_TEXT_LINES_PROGRAM_PATH;

std::string output_of(const InputRunOptions& options) {
    const testing::DetachedRun run = testing::run_with_input(program, options);
    EXPECT_TRUE(run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0)
        << run.err;
    return run.out;
}

// Two lines, the second written once the first has been read and shown, and
// a while later, so the program's next read finds the pipe empty.
InputRunOptions two_lines() { return {.chunks = {"12345\n", "6\n"}, .pause_ms = 200}; }

TEST(TextInput, LinesFromAPipeEndAtTheirLineFeed) {
    EXPECT_EQ(output_of(two_lines()), "[12345][6]");
}

TEST(TextInput, BinaryInputPassesUnchanged) {
    InputRunOptions options = two_lines();
    options.environment = {std::string(binary_input_variable) + "=1"};
    EXPECT_EQ(output_of(options), "[12345\n][6\n]");
}

TEST(TextInput, NonBlockingPipeIsWaitedOn) {
    InputRunOptions options = two_lines();
    options.non_blocking = true;
    EXPECT_EQ(output_of(options), "[12345][6]");
}

// The filter example reads its lines with con_read_text_line: a read that
// brings several lines, or part of one, gives each line once.
TEST(TextInput, FilterNumbersEachLineHoweverTheReadsCut) {
    const testing::DetachedRun run = testing::run_with_input(
        RMKIT_LINES_PATH, {.chunks = {"one\ntwo\nthr", "ee\n\nlast"}, .pause_ms = 100});
    ASSERT_TRUE(run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0) << run.err;
    EXPECT_EQ(run.out, "1: one\r\n2: two\r\n3: three\r\n4: \r\n5: last\r\n");
}

}  // namespace
}  // namespace rmkit::host
