// A host program's arguments as its command tail, through a scripted OS.
#include "platform/host/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rmkit/console/command_line.h>
#include "platform/host/host_port.h"
#include "common/case_name.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;
using testing::FakeOs;

// Checks how a host program's arguments become a DOS command tail, first in the joining function
// alone and then through a HostPort over a scripted OS. The table cases compare the joined bytes,
// the end mark behind them and the full length. The port tests hand over arguments with
// take_arguments, then read the tail back or look at what reached the OS.
std::string text_of(const CommandTail& tail) {
    return std::string(reinterpret_cast<const char*>(tail.bytes), tail.length);
}

// The tail is what is kept, while length counts the joined line before any cut, so the two
// disagree only for a line that is too long.
struct JoinCase {
    const char* name;
    std::vector<std::string> argv;   // the program's name first
    std::string tail;
    size_t length;
};

// With the blank before it this makes 126 bytes, the longest tail that is kept whole.
const std::string long_argument(125, 'a');

// Each argument adds one blank and its own bytes. The last case joins 1 + 125 + 1 + 1 = 128 bytes,
// and the cut at 126 drops the blank and the b.
const JoinCase join_cases[] = {
    {"no_arguments", {"prog"}, "", 0},
    {"no_argv_at_all", {}, "", 0},
    {"each_after_one_blank", {"prog", "a", "/b"}, " a /b", 5},
    {"blanks_inside_kept", {"prog", "two  words", "x"}, " two  words x", 13},
    {"empty_argument_keeps_its_blank", {"prog", "", "x"}, "  x", 3},
    {"exactly_what_dos_passes", {"prog", long_argument}, " " + long_argument, 126},
    {"one_byte_more_is_cut", {"prog", long_argument, "b"}, " " + long_argument, 128},
};

class JoinArguments : public ::testing::TestWithParam<JoinCase> {};

// The pointers borrow the strings' storage, so the arguments must outlive the result. The closing
// null follows the form of main's argv and is not part of the count.
std::vector<const char*> argv_of(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return argv;
}

TEST_P(JoinArguments, JoinsAsTheDosShellPassesAndCutsAt126Bytes) {
    const JoinCase& c = GetParam();
    const std::vector<const char*> argv = argv_of(c.argv);
    const JoinedArguments joined =
        join_arguments(static_cast<int>(c.argv.size()), c.argv.empty() ? nullptr : argv.data());
    EXPECT_EQ(text_of(joined.tail), c.tail);
    // The end mark sits just past the counted bytes, even when the tail is empty or cut.
    EXPECT_EQ(joined.tail.bytes[joined.tail.length], command_tail_end);
    EXPECT_EQ(joined.length, c.length);
}

INSTANTIATE_TEST_SUITE_P(Arguments, JoinArguments, ::testing::ValuesIn(join_cases),
                         rmkit::testing::case_name);

// Standard output is no terminal, as when redirected.
struct Host {
    // Members are built in order, so the OS is ready, with its terminal setting made, before the
    // port takes it.
    FakeOs os = [] {
        FakeOs redirected;
        redirected.terminal = false;
        return redirected;
    }();
    HostPort port{os, false};
};

TEST(HostCommandTail, WithoutArgumentsIsEmpty) {
    Host host;
    EXPECT_EQ(host.port.command_tail().length, 0);
    EXPECT_EQ(host.port.command_tail().bytes[0], command_tail_end);
}

TEST(HostCommandTail, ReachesTheProgramThroughTheInstalledPort) {
    Host host;
    const std::vector<std::string> arguments{"prog", "in.txt", "/q"};
    host.port.take_arguments(3, argv_of(arguments).data());
    platform_install(host.port);
    char line[con_command_line_max + 1];
    // The ten characters are 7 for the first argument with its blank and 3 for the second.
    EXPECT_EQ(con_command_line(line, sizeof line), 10);
    EXPECT_STREQ(line, " in.txt /q");
    EXPECT_EQ(host.os.written, "") << "no notice for a line that fits";
}

TEST(HostCommandTail, CutLineSaysSoOnStandardErrorAfterTheOutputSoFar) {
    Host host;
    host.port.handle_write(stdout_handle, "before", 6);
    const std::vector<std::string> arguments{"prog", long_argument, "b"};
    host.port.take_arguments(3, argv_of(arguments).data());
    EXPECT_EQ(text_of(host.port.command_tail()), " " + long_argument);
    // The earlier output goes out on descriptor 1 before the notice on 2, which keeps the two in
    // order.
    ASSERT_EQ(host.os.write_fds, (std::vector<int>{1, 2}));
    const std::string notice = host.os.written.substr(6);
    EXPECT_EQ(host.os.written.substr(0, 6), "before");
    EXPECT_NE(notice.find("128 bytes"), std::string::npos) << notice;
    EXPECT_NE(notice.find("first 126"), std::string::npos) << notice;
    EXPECT_EQ(notice.back(), '\n');
}

}  // namespace
}  // namespace rmkit::host
