// The real rmkit-lines on files and descriptors it cannot read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "common/case_name.h"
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
