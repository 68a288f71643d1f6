// The example programs on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/local_date.h"
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;
using testing::PtyProcess;

// An empty status, meaning no exit was seen, counts as failure and is tested first, so it is never
// dereferenced. A program ended by a signal fails WIFEXITED.
bool ended_with_zero(std::optional<int> status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

TEST(KeysExample, ShowsEachKeyAndEndsOnEsc) {
    PtyProcess run(RMKIT_KEYS_PATH);
    // Input waits for the prompt, because on a terminal still in its usual mode the 03h sent next
    // would raise an interrupt instead of arriving as a key.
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

struct ArgsRun {
    const char* name;
    std::vector<std::string> arguments;
    std::string shown;   // all the terminal shows
    // Also the expected exit status, since the program ends with its word count.
    int words;
    std::string notice = "";   // on standard error
};

// Two of these make 1 + 70 + 1 + 70 = 142 bytes with the blanks in front. Of the 126 that remain,
// 1 + 70 + 1 are used up before the second word, which keeps 54.
const std::string long_word(70, 'x');

const ArgsRun args_runs[] = {
    {"no_arguments", {}, "command line []\r\n", 0},
    {"arguments_joined_with_blanks", {"a", "b  c", "\"q\""},
     "command line [ a b  c \"q\"]\r\n"
     "word 1 [a]\r\nword 2 [b]\r\nword 3 [c]\r\nword 4 [\"q\"]\r\n",
     4},
    {"cut_as_dos_cuts", {long_word, long_word},
     "command line [ " + long_word + " " + long_word.substr(0, 54) + "]\r\nword 1 [" + long_word +
         "]\r\nword 2 [" + long_word.substr(0, 54) + "]\r\n",
     2,
     "rmkit-args: the command line is 142 bytes, more than DOS passes; the program sees its first "
     "126\n"},
};

class ArgsExample : public ::testing::TestWithParam<ArgsRun> {};

TEST_P(ArgsExample, ShowsItsArgumentsAsACommandTailAndEndsWithTheWordCount) {
    const ArgsRun& expected = GetParam();
    testing::RunOptions options;
    options.arguments = expected.arguments;
    // The notice is compared apart from the terminal's text, so standard error must not go to the
    // terminal.
    options.stderr_to_pipe = true;
    PtyProcess run(RMKIT_ARGS_PATH, options);
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), expected.words);
    run.read_settled(100);
    EXPECT_EQ(run.shown(), expected.shown);
    EXPECT_EQ(run.error_output(), expected.notice);
}

INSTANTIATE_TEST_SUITE_P(Runs, ArgsExample, ::testing::ValuesIn(args_runs),
                         rmkit::testing::case_name);

using rmkit::test_support::local_date_text;

TEST(ClockExample, ShowsTheLocalDateAndEndsOnAKey) {
    const std::string date_before = local_date_text();
    PtyProcess run(RMKIT_CLOCK_PATH);
    ASSERT_TRUE(run.read_until("Ticks"));
    const std::string date_after = local_date_text();
    run.send("q");
    EXPECT_TRUE(ended_with_zero(run.wait_exit()));
    // A run that spans midnight may show either day.
    const auto shows_date = [&](const std::string& date) {
        // ESC[11;31H moves the cursor to row 11, column 31, counted from 1, so the match fixes the
        // place of the date as well as its text.
        return run.shown().find("\x1b[11;31HDate   " + date) != std::string::npos;
    };
    EXPECT_TRUE(shows_date(date_before) || shows_date(date_after)) << run.shown();
    // Only the label and its place are checked, as the time itself changes during the run.
    EXPECT_NE(run.shown().find("\x1b[12;31HTime   "), std::string::npos);
}

struct DumbClockCase {
    const char* name;
    bool stdout_to_pipe;
    std::string shown_text;   // what the terminal shows of the clock's text, in part
};

// TERM=dumb: the clock's text shows line by line as a teletype prints it,
// with no escape sequence; with the text elsewhere the terminal shows nothing.
const DumbClockCase dumb_clock_cases[] = {
    {"on_the_terminal", false, std::string(30, ' ') + "Date   "},
    {"output_in_a_pipe", true, ""},
};

class DumbClock : public ::testing::TestWithParam<DumbClockCase> {};

TEST_P(DumbClock, NoCursorSequences) {
    PtyProcess run(RMKIT_CLOCK_PATH, {.stdout_to_pipe = GetParam().stdout_to_pipe, .term = "dumb"});
    ASSERT_TRUE(run.wait_raw());
    if (!GetParam().shown_text.empty()) {
        ASSERT_TRUE(run.read_until("Ticks"));
    }
    run.send("q");
    EXPECT_TRUE(ended_with_zero(run.wait_exit()));
    run.read_settled(100);
    EXPECT_EQ(run.shown().find('\x1b'), std::string::npos) << run.shown();
    if (GetParam().shown_text.empty()) {
        EXPECT_EQ(run.shown(), "");
        const std::string out = run.pipe_output();
        EXPECT_NE(out.find("Press a key to end"), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    } else {
        EXPECT_NE(run.shown().find("\r\n" + GetParam().shown_text), std::string::npos) << run.shown();
        EXPECT_NE(run.shown().find("Press a key to end"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, DumbClock, ::testing::ValuesIn(dumb_clock_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
