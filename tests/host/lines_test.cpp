// The real rmkit-lines on files and descriptors it cannot read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>
#include <stdio.h>

#include <fstream>
#include <string>

#include "common/case_name.h"
#include "common/last_line_numbers.h"
#include "examples.h"
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

const std::string lines_program = RMKIT_LINES_PATH;

// A file for the test's life, removed at its end.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& bytes) {
        const int fd = ::mkstemp(path_.data());
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    ~TemporaryFile() { ::unlink(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_ = "/tmp/rmkit-lines-XXXXXX";
};

int exit_status(const testing::DetachedRun& run) {
    EXPECT_TRUE(run.status.has_value()) << "the filter did not end";
    if (!run.status || !WIFEXITED(*run.status)) return -1;
    return WEXITSTATUS(*run.status);
}

// Line n of the output, counted from 1.
std::string output_line(const std::string& out, size_t n) {
    size_t start = 0;
    for (size_t line = 1; line < n && start != std::string::npos; ++line) {
        start = out.find('\n', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    return out.substr(start, out.find('\n', start) - start + 1);
}

// Numbers past 32,767 and 65,535, where a 16-bit count turns negative and
// wraps to 0.
TEST(Lines, NumbersPastSixteenBits) {
    std::string input;
    for (int line = 1; line <= 70'000; ++line) input += std::to_string(line) + "\n";
    const TemporaryFile file(input);
    const testing::DetachedRun run = testing::run_on_file(lines_program, file.path(), O_RDONLY);
    EXPECT_EQ(exit_status(run), 0) << run.err;
    for (const size_t n : {32'767u, 32'768u, 65'535u, 65'536u, 70'000u}) {
        EXPECT_EQ(output_line(run.out, n), std::to_string(n) + ": " + std::to_string(n) + "\r\n");
    }
    EXPECT_EQ(output_line(run.out, 70'001), "");
}

// The count is 32 bits: line 4,294,967,295 is the last numbered, and the
// line after it stops the filter with its own status and one line, before
// any of it is written (a build of it that numbers its first line
// 4,294,967,294).
TEST(Lines, StopsAfterTheLastNumberThirtyTwoBitsHold) {
    for (const rmkit::testing::LastNumbersCase& c : rmkit::testing::last_numbers_cases) {
        const TemporaryFile file(c.input);
        const testing::DetachedRun run = testing::run_on_file(RMKIT_LINES_NEAR_THE_LAST_PATH, file.path(), O_RDONLY);
        EXPECT_EQ(exit_status(run), c.status) << c.input;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, rmkit::testing::last_numbers_err(c));
    }
}

// The real filter behind `yes`, a pipe of no end: every line numbered in
// order and whole, in memory that does not grow with the lines.
TEST(Lines, ANumberedEndlessPipeFromYes) {
    int into[2];
    int out_of[2];
    ASSERT_EQ(pipe(into), 0);
    ASSERT_EQ(pipe(out_of), 0);
    const pid_t yes = fork();
    if (yes == 0) {
        dup2(into[1], STDOUT_FILENO);
        close(into[0]), close(into[1]), close(out_of[0]), close(out_of[1]);
        execlp("yes", "yes", "the same line", static_cast<char*>(nullptr));
        _exit(127);
    }
    const pid_t filter = fork();
    if (filter == 0) {
        dup2(into[0], STDIN_FILENO);
        dup2(out_of[1], STDOUT_FILENO);
        close(into[0]), close(into[1]), close(out_of[0]), close(out_of[1]);
        execl(lines_program.c_str(), lines_program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(into[0]), close(into[1]), close(out_of[1]);
    FILE* numbered = fdopen(out_of[0], "r");
    ASSERT_NE(numbered, nullptr);
    // The most memory the filter has held, in kB.
    auto peak_kb = [filter] {
        std::ifstream status("/proc/" + std::to_string(filter) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return -1L;
    };
    constexpr unsigned early = 50'000;
    constexpr unsigned lines = 1'000'000;
    long early_kb = 0;
    unsigned wrong = 0;
    std::string first_wrong;
    char got[64];
    for (unsigned n = 1; n <= lines; ++n) {
        ASSERT_NE(fgets(got, sizeof got, numbered), nullptr) << "the output ended at line " << n;
        if (got != std::to_string(n) + ": the same line\r\n" && wrong++ == 0) first_wrong = got;
        if (n == early) early_kb = peak_kb();
    }
    [[maybe_unused]] const long end_kb = peak_kb();   // unchecked under a sanitizer
    fclose(numbered);   // the filter then ends on its next write, yes on its own
    int status = 0;
    EXPECT_EQ(waitpid(filter, &status, 0), filter);
    EXPECT_EQ(waitpid(yes, &status, 0), yes);
    EXPECT_EQ(wrong, 0u) << "first: " << first_wrong;
    EXPECT_GT(early_kb, 0);
#if !defined(__SANITIZE_ADDRESS__)
    // Some 20 MB went through; a filter holding any of each line would grow
    // by much more. (A sanitizer's allocator keeps what is freed a while.)
    EXPECT_LE(end_kb, early_kb + 1024) << "kB at line " << early << " and at line " << lines;
#endif
}

struct UnreadableCase {
    const char* name;
    std::string path;
    int flags;
};

// A directory, and a file open for writing only (as `0>file` leaves it).
const UnreadableCase unreadable_cases[] = {
    {"directory", "/", O_RDONLY | O_DIRECTORY},
    {"write_only_descriptor", "/dev/null", O_WRONLY},
};

class LinesUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(LinesUnreadable, OneLineAndItsOwnStatus) {
    const testing::DetachedRun run =
        testing::run_on_file(lines_program, GetParam().path, GetParam().flags);
    EXPECT_EQ(exit_status(run), lines_read_error);
    EXPECT_EQ(run.err, "lines: cannot read standard input: DOS error 5\r\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, LinesUnreadable, ::testing::ValuesIn(unreadable_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
