// The real rmkit-pager on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pager.h"
#include "platform/host/host_port.h"
#include <rmkit/platform/sim/sim_pc.h>
#include "common/case_name.h"
#include "host/pty_process.h"
#include "host/terminal_checks.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::PtyProcess;
using testing::RunOptions;
using testing::expect_modes_equal;

const std::string pager = RMKIT_PAGER_PATH;
// As the last key sent it also sets the exit status, 'a' or 97.
const std::string any_key = "a";

// The six screens, read after each comes to rest and before the key that
// ends it.
std::vector<std::string> page_through(PtyProcess& run) {
    // Each screen has to be read before its key is sent, or two screens would run together in one
    // string. On return the sixth key has been sent, but the X it brings is not yet read and the
    // seventh key, which ends the pager, is left to the caller.
    std::vector<std::string> screens;
    for (int screen = 0; screen < 6; ++screen) {
        screens.push_back(run.read_settled());
        run.send(any_key);
    }
    return screens;
}

// The pager's bytes on the simulated PC, whose data segment is the host's.
std::string simulated_pager_output() {
    sim::SimPc pc;
    // Six keys turn the screens and the seventh answers the wait after the X.
    for (int key = 0; key < 7; ++key) pc.type_when_waited(KeyCode::of(0x1E, 'a'));
    sim::run_program(pc, pager::pager_main);
    return pc.output();
}

// Gives -1, which no exit status can equal, when the program was killed or ended by a signal. The
// checks are EXPECTs because a gtest ASSERT returns no value and cannot stand in a function that
// returns int.
int exit_code(std::optional<int> status) {
    EXPECT_TRUE(status.has_value()) << "the pager did not end";
    if (!status) return -1;
    EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::string line_at(const std::string& screen, size_t line) {
    constexpr size_t line_bytes = 80;   // 78 characters and CR LF
    return screen.substr(line * line_bytes, line_bytes);
}

TEST(Pager, SixScreensThenXOnTheTerminal) {
    PtyProcess run(pager);
    const std::vector<std::string> screens = page_through(run);
    const std::string after_last = run.read_settled();
    run.send(any_key);
    EXPECT_EQ(exit_code(run.wait_exit()), 'a');

    // A full screen is 20 lines of 80 bytes, 1,600; the last has 17 lines, 1,360. With the X that
    // makes 5 * 1,600 + 1,360 + 1 = 9,361 bytes in all.
    const std::vector<size_t> expected_sizes = {1600, 1600, 1600, 1600, 1600, 1360};
    std::vector<size_t> sizes;
    for (const std::string& screen : screens) sizes.push_back(screen.size());
    EXPECT_EQ(sizes, expected_sizes);
    EXPECT_EQ(after_last, "X");
    EXPECT_EQ(run.shown().size(), 9361u);
    EXPECT_EQ(line_at(screens[0], 8),
              "1234:0080  00 00 30 30 00 30 00 00 - 00 00 00 00 00 00 00 00  ..00.0..........\r\n");
    EXPECT_EQ(line_at(screens[0], 10),
              "1234:00A0  0D 0A 00 A0 00 08 00 A5 - 00 30 31 32 33 34 35 36  .........0123456\r\n");
    // The space, 20h, is shown as a dot like the zero byte.
    EXPECT_EQ(line_at(screens[0], 11),
              "1234:00B0  37 38 39 41 42 43 44 45 - 46 4F 56 20 00 4E 56 20  789ABCDEFOV..NV.\r\n");
    EXPECT_EQ(line_at(screens[5], 16).substr(0, 10), "1234:0740 ");
}

// The last line of each screen: a screen goes out in one write, so once it
// shows the whole screen has come.
const char* const screen_ends[] = {"1234:0130", "1234:0270", "1234:03B0",
                                   "1234:04F0", "1234:0630", "1234:0740"};

// A key sent 0 to 10 ms after a screen has come, as scripted input sends it,
// is the one the wait takes: discarding the keys typed before the screen
// is over before it arrives. Each run sends one key per screen at its own
// delay.
TEST(Pager, KeySentJustAfterAScreenIsTaken) {
    // Eleven delays spread over two runs of six keys; the last 0 only fills up the second run.
    const std::vector<std::vector<int>> runs_delays_ms = {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 0}};
    for (const std::vector<int>& delays_ms : runs_delays_ms) {
        PtyProcess run(pager);
        for (size_t screen = 0; screen < delays_ms.size(); ++screen) {
            // read_until searches everything shown since the start, so the text has to be one that
            // no earlier screen contains.
            ASSERT_TRUE(run.read_until(screen_ends[screen])) << "screen " << screen + 1;
            ::usleep(static_cast<useconds_t>(delays_ms[screen]) * 1000);
            run.send(any_key);
        }
        // Had a key been discarded, the pager would still wait on that screen and the next text
        // would not come before the time limit.
        ASSERT_TRUE(run.read_until("X")) << "the sixth key, sent " << delays_ms.back() << " ms after";
        // A key other than the earlier ones, so that status 'q' proves this one ended the pager.
        run.send("q");
        EXPECT_EQ(exit_code(run.wait_exit()), 'q');
    }
}

struct ExitCase {
    const char* name;
    std::string key;
    int status;
};

class PagerExit : public ::testing::TestWithParam<ExitCase> {};

// The status is the character half of the key word. F1 has no character and gives 0, Enter arrives
// as CR and gives 13, and Ctrl-C gives 3 as an ordinary key because raw mode turns ISIG off.
TEST_P(PagerExit, LastKeysCharacterIsTheExitStatus) {
    PtyProcess run(pager);
    page_through(run);
    run.read_settled();
    run.send(GetParam().key);
    EXPECT_EQ(exit_code(run.wait_exit()), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Keys, PagerExit,
                         ::testing::Values(ExitCase{"letter", "q", 'q'},
                                           ExitCase{"esc", "\x1b", 27},
                                           ExitCase{"enter", "\r", 13},
                                           ExitCase{"f1", "\x1bOP", 0},
                                           ExitCase{"ctrl_c", "\x03", 3}),
                         rmkit::testing::case_name);

TEST(Pager, KeysFromTheTerminalWithOutputRedirected) {
    PtyProcess run(pager, RunOptions{.stdout_to_pipe = true});
    for (int key = 0; key < 7; ++key) {
        // The dump goes to the pipe, so this reads nothing and serves as a pause that lets the
        // pager reach its next wait.
        run.read_settled();
        run.send(any_key);
    }
    EXPECT_EQ(exit_code(run.wait_exit()), 'a');
    // The pipe is first read after the pager has ended. That works because 9,361 bytes fit in the
    // 64 KB a Linux pipe holds by default; a much longer dump would block the pager before its
    // exit.
    const std::string out = run.pipe_output();
    EXPECT_EQ(out.size(), 9361u);
    EXPECT_EQ(out.back(), 'X');
    // Compared as a bool so that a failure prints the message and not two whole dumps.
    EXPECT_TRUE(out == simulated_pager_output()) << "the host's bytes differ from the simulated PC's";
    EXPECT_EQ(run.shown(), "") << "nothing but keys goes through the terminal";
}

TEST(Pager, RawWhileWaitingAndRestoredAfterANormalEnd) {
    PtyProcess run(pager);
    run.read_settled();
    // Taken while the pager waits for its first key; without this check, the comparison at the end
    // would also pass for a pager that never changed the modes.
    const termios waiting = run.modes();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO | ISIG), 0u) << "keys need raw mode";
    for (int key = 0; key < 7; ++key) {
        run.send(any_key);
        run.read_settled();
    }
    ASSERT_TRUE(run.wait_exit().has_value());
    // The terminal outlives the pager because the test still holds the master side, so its modes
    // can be read after the exit.
    expect_modes_equal(run.modes(), testing::test_terminal_modes());
}

TEST(Pager, WithoutATerminalOneLineOnStderrAndNoOutput) {
    const testing::DetachedRun run = testing::run_without_terminal(pager);
    ASSERT_TRUE(run.status.has_value()) << "the pager hung without a terminal";
    ASSERT_TRUE(WIFEXITED(*run.status));
    EXPECT_EQ(WEXITSTATUS(*run.status), exit_no_terminal);
    EXPECT_EQ(run.out, "");
    // Must come before the newline check: on empty text size() - 1 wraps to npos, which is also
    // what find returns when there is no newline, and the two would compare equal.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(Pager, ClosedOutputPipeEndsQuietly) {
    // The pipe has no reader from the start, so the first write already fails. The child starts
    // with default signal actions, and an ordinary exit status therefore shows that SIGPIPE did
    // not kill the pager.
    PtyProcess run(pager, RunOptions{.stdout_closed = true, .stderr_to_pipe = true});
    EXPECT_EQ(exit_code(run.wait_exit()), exit_closed_pipe);
    EXPECT_EQ(run.error_output(), "");
    EXPECT_EQ(run.shown(), "");
}

TEST(Pager, FullDiskEndsWithOneLineAndItsOwnStatus) {
    // Every write to /dev/full fails with ENOSPC. Standard error has its own pipe, so the message
    // can be compared exactly and the terminal checked for silence.
    PtyProcess run(pager, RunOptions{.stdout_file = "/dev/full", .stderr_to_pipe = true});
    EXPECT_EQ(exit_code(run.wait_exit()), exit_write_error);
    EXPECT_EQ(run.error_output(), "rmkit-pager: write error: No space left on device\n");
    EXPECT_EQ(run.shown(), "") << "no key is waited for";
    expect_modes_equal(run.modes(), testing::test_terminal_modes());
}

// A file that may grow to 4,000 bytes: two screens go out whole, the third
// in part, while the terminal is raw for the keys.
TEST(Pager, FileSizeLimitKeepsTheBytesTakenAndRestoresTheTerminal) {
    // Two screens take 3,200 bytes, which leaves 800 for the third: ten of its lines.
    constexpr long limit = 4000;
    char path[] = "/tmp/rmkit-pager-limit-XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    ::close(file);
    // The child opens the path again and truncates it; mkstemp only served to make a unique name.
    PtyProcess run(pager, RunOptions{.stdout_file = path,
                                     .file_size_limit = limit,
                                     .stderr_to_pipe = true});
    for (int key = 0; key < 2; ++key) {
        run.read_settled();
        // Shows that the modes had really been changed before the write error, so that the check
        // after the exit tests a restore.
        ASSERT_EQ(run.modes().c_lflag & ICANON, 0u) << "raw while waiting for key " << key;
        run.send(any_key);
    }
    EXPECT_EQ(exit_code(run.wait_exit()), exit_write_error);
    EXPECT_EQ(run.error_output(), "rmkit-pager: write error: File too large\n");
    expect_modes_equal(run.modes(), testing::test_terminal_modes());
    std::ifstream written(path, std::ios::binary);
    // Stream-buffer iterators copy every byte, while formatted reading with >> would skip the line
    // ends.
    const std::string kept((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    ::unlink(path);
    EXPECT_TRUE(kept == simulated_pager_output().substr(0, limit))
        << kept.size() << " bytes, not the first " << limit << " of the dump";
}

TEST(Pager, ClosedStandardOutputStaysClosed) {
    // With descriptor 1 closed, the next file a program opens gets that number. If that were the
    // terminal opened for keys, the dump would be written to it.
    PtyProcess run(pager, RunOptions{.stdout_shut = true});
    EXPECT_EQ(exit_code(run.wait_exit()), exit_write_error);
    EXPECT_EQ(run.shown().find("1234:0000"), std::string::npos) << "the dump reached the terminal";
    // Standard error is still the terminal in this run, so the message is looked for among the
    // bytes shown.
    EXPECT_NE(run.shown().find("rmkit-pager: write error: Bad file descriptor"), std::string::npos)
        << run.shown();
}

TEST(Pager, VanishedTerminalHangsUpThePager) {
    PtyProcess run(pager);
    run.read_settled();
    // Closing the master side hangs the terminal up, and the kernel sends SIGHUP to the pager,
    // which leads the terminal's session.
    run.close_terminal();
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGHUP);
}

TEST(Pager, VanishedTerminalUnderNohupEndsWithOneMessage) {
    // An ignored SIGHUP stays ignored across exec, so the pager lives on and has to notice the
    // loss through its own calls on the terminal. The message needs the pipe, as the terminal is
    // gone by then.
    PtyProcess run(pager, RunOptions{.stderr_to_pipe = true, .hangup_ignored = true});
    run.read_settled();
    run.close_terminal();
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the pager spun after losing its terminal";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), exit_terminal_lost);
    const std::string err = run.error_output();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// User and system clock ticks the process has used.
long cpu_ticks(pid_t pid) {
    // The process must not have been reaped yet: with no text to read, the substr below throws.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which ends with the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // The state is field 3 of the line and utime is field 14, so eleven fields, state included,
    // are read and dropped before utime and stime.
    constexpr int utime_field = 11;   // counted from the state field
    for (int i = 0; i < utime_field; ++i) fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return user + system;
}

TEST(Pager, WaitingForAKeyDoesNotSpin) {
    PtyProcess run(pager);
    // Keeps the work of starting up and writing the first screen out of the measured time.
    run.read_settled();
    const long before = cpu_ticks(run.pid());
    // The quiet time equals the limit, so the call lasts about one second whether or not bytes
    // arrive.
    run.read_settled(1'000, 1'000);
    const long used = cpu_ticks(run.pid()) - before;
    // A spinning wait uses about 100 ticks a second; a sleeping one next to none.
    EXPECT_LT(used, 30);
}

}  // namespace
}  // namespace rmkit::host
