// Signals sent to the real rmkit-pager on a pseudo-terminal while it waits
// for a key in raw mode: each way a signal can end it, stop it or both at
// once leaves the terminal as it was, and bursts neither crash it nor leave
// it raw. The races repeat enough times to be seen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "common/case_name.h"
#include "host/pty_process.h"
#include "host/terminal_checks.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::expect_modes_equal;
using testing::process_state;
using testing::PtyProcess;
using testing::RunOptions;

const std::string pager = RMKIT_PAGER_PATH;
constexpr int repeats = 100;
constexpr int burst = 2000;

// Spins for `us` microseconds: a sleep would not come back soon enough.
void spin_us(long us) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    timespec now = start;
    while ((now.tv_sec - start.tv_sec) * 1'000'000L + (now.tv_nsec - start.tv_nsec) / 1'000L < us) {
        clock_gettime(CLOCK_MONOTONIC, &now);
    }
}

bool ended(pid_t pid) {
    const char state = process_state(pid);
    return state == 'Z' || state == '?';
}

// Waits for the program to end, continuing it whenever it has stopped, as a
// user would with `fg`; its wait status, or nothing when it does not end.
std::optional<int> wait_through_stops(PtyProcess& run) {
    for (int tries = 0; tries < 10'000 && !ended(run.pid()); ++tries) {
        if (process_state(run.pid()) == 'T') ::kill(run.pid(), SIGCONT);
        ::usleep(1'000);
    }
    return run.wait_exit();
}

// Continues the program until no SIGTSTP is pending or being handled (the
// handler runs with it blocked), it is not stopped and the terminal is raw
// again. Once none is pending, as none is sent any more, these read in this
// order cannot pass while a handler has still to restore the modes.
bool settle_after_stops(PtyProcess& run) {
    for (int tries = 0; tries < 10'000; ++tries) {
        const pid_t pid = run.pid();
        if (!testing::signal_pending(pid, SIGTSTP) && !testing::signal_blocked(pid, SIGTSTP) &&
            process_state(pid) != 'T' && (run.modes().c_lflag & ICANON) == 0) {
            return true;
        }
        if (process_state(pid) == 'T') ::kill(pid, SIGCONT);
        ::usleep(1'000);
    }
    return false;
}

void expect_ended_by(std::optional<int> status, int number) {
    ASSERT_TRUE(status.has_value()) << "the pager did not end";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
    EXPECT_EQ(WTERMSIG(*status), number);
}

struct SignalCase {
    const char* name;
    int number;
};

class PagerSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(PagerSignal, ModesRestoredAndTheSignalReachesTheParent) {
    PtyProcess run(pager);
    ASSERT_TRUE(run.wait_raw());
    ::kill(run.pid(), GetParam().number);
    expect_ended_by(run.wait_exit(), GetParam().number);
    expect_modes_equal(run.modes(), testing::test_terminal_modes());
}

// Every signal whose default action ends a process and that can be caught,
// less SIGPIPE and SIGXFSZ, which the port ignores to see them as write errors.
INSTANTIATE_TEST_SUITE_P(
    Signals, PagerSignal,
    ::testing::Values(
        SignalCase{"hup", SIGHUP}, SignalCase{"int", SIGINT}, SignalCase{"quit", SIGQUIT},
        SignalCase{"ill", SIGILL}, SignalCase{"trap", SIGTRAP}, SignalCase{"abrt", SIGABRT},
        SignalCase{"bus", SIGBUS}, SignalCase{"fpe", SIGFPE}, SignalCase{"usr1", SIGUSR1},
        SignalCase{"segv", SIGSEGV}, SignalCase{"usr2", SIGUSR2}, SignalCase{"alrm", SIGALRM},
        SignalCase{"term", SIGTERM}, SignalCase{"stkflt", SIGSTKFLT}, SignalCase{"xcpu", SIGXCPU},
        SignalCase{"vtalrm", SIGVTALRM}, SignalCase{"prof", SIGPROF}, SignalCase{"io", SIGIO},
        SignalCase{"pwr", SIGPWR}, SignalCase{"sys", SIGSYS}, SignalCase{"rtmin", SIGRTMIN},
        SignalCase{"rtmin_plus_1", SIGRTMIN + 1}, SignalCase{"rtmax", SIGRTMAX}),
    rmkit::testing::case_name);

TEST(PagerStop, StoppedCookedAndRawAgainWhenContinued) {
    PtyProcess run(pager, RunOptions{.as_job = true});
    // A screen goes out in one write: once its last line shows, it has all come.
    ASSERT_TRUE(run.read_until("1234:0130"));
    run.read_settled();
    ASSERT_TRUE(run.wait_raw());
    const size_t first_screen = run.shown().size();
    ::kill(run.pid(), SIGTSTP);
    for (int tries = 0; tries < 1000 && process_state(run.pid()) != 'T'; ++tries) ::usleep(10'000);
    ASSERT_EQ(process_state(run.pid()), 'T');
    expect_modes_equal(run.modes(), testing::test_terminal_modes());
    ::kill(run.pid(), SIGCONT);
    ASSERT_TRUE(run.wait_raw()) << "raw again after SIGCONT";
    run.send("a");
    ASSERT_TRUE(run.read_until("1234:0270")) << "keys taken after the stop";
    run.read_settled();
    EXPECT_EQ(run.shown().size() - first_screen, 1600u);
}

struct ContinueCase {
    const char* name;
    int stop;              // the signal that stops the pager
    bool shell_sets_modes; // the shell takes the terminal back while it is stopped
};

// Raw again after SIGCONT however the pager was stopped: by SIGTSTP, which
// it sees, or by SIGSTOP, which it cannot. The modes the shell set while it
// was stopped are the ones put back at the end; modes left raw by a stop
// that puts nothing back are not.
const ContinueCase continue_cases[] = {
    {"sigstop_shell_takes_the_terminal", SIGSTOP, true},
    {"sigstop_terminal_left_raw", SIGSTOP, false},
    {"sigtstp_shell_takes_the_terminal", SIGTSTP, true},
};

class PagerContinue : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(PagerContinue, RawAgainAndTheShellsModesPutBackAtTheEnd) {
    PtyProcess run(pager, RunOptions{.as_job = true});
    ASSERT_TRUE(run.read_until("1234:0130"));
    ASSERT_TRUE(run.wait_raw());
    ::kill(run.pid(), GetParam().stop);
    for (int tries = 0; tries < 1000 && process_state(run.pid()) != 'T'; ++tries) ::usleep(10'000);
    ASSERT_EQ(process_state(run.pid()), 'T');
    // A shell's own modes, told apart from those the pager started with.
    termios shell = testing::test_terminal_modes();
    shell.c_lflag &= ~static_cast<tcflag_t>(ECHOK);
    const termios at_the_end = GetParam().shell_sets_modes ? shell : testing::test_terminal_modes();
    if (GetParam().shell_sets_modes) run.set_modes(shell);
    ::kill(run.pid(), SIGCONT);
    ASSERT_TRUE(run.wait_raw()) << "raw again after SIGCONT";
    EXPECT_EQ(run.modes().c_lflag & (ICANON | ECHO | ISIG), 0u);
    run.send("a");
    ASSERT_TRUE(run.read_until("1234:0270")) << "the key taken after the stop";
    for (int key = 0; key < 6; ++key) {
        run.read_settled();
        run.send("a");
    }
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status.has_value() && WIFEXITED(*status)) << "the pager did not end";
    EXPECT_EQ(WEXITSTATUS(*status), 'a');
    expect_modes_equal(run.modes(), at_the_end);
    EXPECT_EQ(run.modes().c_lflag & ECHOK, at_the_end.c_lflag & ECHOK);
}

INSTANTIATE_TEST_SUITE_P(Stops, PagerContinue, ::testing::ValuesIn(continue_cases),
                         rmkit::testing::case_name);

class PagerEndThenStop : public ::testing::TestWithParam<SignalCase> {};

// The stop comes from none to a few hundred microseconds after the ending
// signal, so across the rounds it lands before, in and after its handler:
// the program still ends by the first, with the modes put back.
TEST_P(PagerEndThenStop, EndsByTheFirstWithTheModesBack) {
    for (int round = 0; round < repeats; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PtyProcess run(pager, RunOptions{.as_job = true});
        ASSERT_TRUE(run.wait_raw());
        ::kill(run.pid(), GetParam().number);
        spin_us(round * 3);
        ::kill(run.pid(), SIGTSTP);
        expect_ended_by(wait_through_stops(run), GetParam().number);
        expect_modes_equal(run.modes(), testing::test_terminal_modes());
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, PagerEndThenStop,
                         ::testing::Values(SignalCase{"term", SIGTERM}, SignalCase{"hup", SIGHUP},
                                           SignalCase{"int", SIGINT}),
                         rmkit::testing::case_name);

struct BurstCase {
    const char* name;
    bool as_job;   // stopped by each; otherwise an orphaned group the kernel never stops
};

class PagerStopBurst : public ::testing::TestWithParam<BurstCase> {};

// Thousands of SIGTSTP as fast as they can be sent: the program lives, is raw
// again once continued and still ends with the modes back.
TEST_P(PagerStopBurst, NoCrashAndRawAgainAfterwards) {
    for (int round = 0; round < repeats; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PtyProcess run(pager, RunOptions{.as_job = GetParam().as_job});
        ASSERT_TRUE(run.wait_raw());
        for (int sent = 0; sent < burst; ++sent) ::kill(run.pid(), SIGTSTP);
        ASSERT_TRUE(settle_after_stops(run)) << "state " << process_state(run.pid());
        ::kill(run.pid(), SIGTERM);
        expect_ended_by(wait_through_stops(run), SIGTERM);
        expect_modes_equal(run.modes(), testing::test_terminal_modes());
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, PagerStopBurst,
                         ::testing::Values(BurstCase{"job", true}, BurstCase{"orphaned", false}),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
