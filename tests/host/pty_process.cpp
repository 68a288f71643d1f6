#include "host/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <sstream>
#include <stdexcept>

namespace rmkit::host::testing {

namespace {

constexpr int step_ms = 20;
constexpr int drain_limit_ms = 1'000;

// The monotonic clock keeps deadlines right when the system time is changed during a wait.
long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1'000'000L;
}

// Appends what `fd` has within `wait_ms`; false at its end or on an error.
bool read_some(int fd, std::string& into, int wait_ms) {
    pollfd entry{fd, POLLIN, 0};
    // A poll that times out also gives true with nothing added, so a caller can tell "nothing yet"
    // from the end and go on until its own deadline.
    if (::poll(&entry, 1, wait_ms) <= 0) return true;
    std::array<char, 4096> bytes{};
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    if (got <= 0) return false;
    into.append(bytes.data(), static_cast<size_t>(got));
    return true;
}

// Gives an empty text at once for a descriptor of -1. The five seconds bound the wait when some
// process still holds the write end and the end of the pipe never comes.
std::string read_to_end(int fd) {
    std::string all;
    const long deadline = now_ms() + 5'000;
    while (fd >= 0 && now_ms() < deadline && read_some(fd, all, step_ms)) {
    }
    return all;
}

// The wait status, or nothing (the program killed) past the deadline.
std::optional<int> reap(pid_t pid, long deadline) {
    int status = 0;
    while (now_ms() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(step_ms * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

// execv returns only when it fails. The child then leaves with 127, the shell's status for a
// command not found, through _exit, so that exit handlers and stream buffers copied from the test
// are not run or flushed a second time.
[[noreturn]] void exec_program(const std::string& program,
                              const std::vector<std::string>& arguments = {}) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// The session leader plays the shell: it starts the program as a foreground
// job, tells the test its pid and ends as the job ends.
[[noreturn]] void run_as_job(const std::string& program, const std::vector<std::string>& arguments,
                            int report_fd) {
    // Parent and child both set the process group and the foreground, since either may run first.
    // The pid is reported only after that, so the test never learns of a job that has no group
    // yet.
    const pid_t job = ::fork();
    if (job == 0) {
        // In the foreground before it runs, as a shell makes its job: a
        // program that set the terminal's modes from the background would be
        // stopped by SIGTTOU. Taking the terminal from the background needs
        // SIGTTOU held off for the call.
        ::setpgid(0, 0);
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
        exec_program(program, arguments);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    ::write(report_fd, &job, sizeof job);
    int status = 0;
    while (::waitpid(job, &status, 0) != job) {
    }
    // A job killed by a signal is passed on as such: the leader restores the default action and
    // sends itself the same signal, so the test sees WIFSIGNALED with the job's signal number.
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        ::kill(::getpid(), WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// A /proc file's text; empty once the process has gone (the read fails).
std::string file_text(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    if (fd < 0) return text;
    std::array<char, 4096> bytes{};
    ssize_t got = 0;
    while ((got = ::read(fd, bytes.data(), bytes.size())) > 0) text.append(bytes.data(), static_cast<size_t>(got));
    ::close(fd);
    return text;
}

// The signal mask on the line of /proc/PID/status that starts with `field`.
unsigned long long status_mask(pid_t pid, const std::string& field) {
    // The value is hexadecimal after a tab, which stoull skips. A process that has gone, or a
    // field not found, gives 0, which reads as no signal set.
    std::istringstream lines(file_text("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    }
    return 0;
}

// Signal n is bit n - 1: SIGINT is 2, so a mask of 0x2 shifted by 1 leaves 1. The number must be
// at least 1.
bool in_mask(unsigned long long mask, int number) { return (mask >> (number - 1)) & 1U; }

}  // namespace

char process_state(pid_t pid) {
    const std::string text = file_text("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may itself hold a ')', so the last one is taken; the state letter
    // follows it and a space. A process that has gone gives '?'.
    const size_t after_name = text.rfind(')');
    return after_name == std::string::npos ? '?' : text[after_name + 2];
}

bool signal_pending(pid_t pid, int number) {
    // SigPnd holds the signals pending for the one thread and ShdPnd those sent to the whole
    // process, as kill does, so both are needed.
    return in_mask(status_mask(pid, "SigPnd") | status_mask(pid, "ShdPnd"), number);
}

bool signal_blocked(pid_t pid, int number) { return in_mask(status_mask(pid, "SigBlk"), number); }

// A short-lived pseudo-terminal supplies the system's default modes. Output processing is then
// turned off, so an LF is not turned into CR LF and byte counts match what the program wrote.
// Tests also use these modes as the ones a program has to restore.
termios test_terminal_modes() {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    termios modes{};
    ::tcgetattr(slave, &modes);
    ::close(master);
    ::close(slave);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return modes;
}

PtyProcess::PtyProcess(const std::string& program, RunOptions options) {
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (options.stdout_to_pipe || options.stdout_closed) ::pipe2(out_pipe, O_CLOEXEC);
    // A pipe nobody reads has no reader from the start: closed only after the
    // fork, its read end would take the program's first writes while the
    // child ran ahead of this process.
    if (options.stdout_closed) {
        ::close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    if (options.stderr_to_pipe) ::pipe2(err_pipe, O_CLOEXEC);
    termios modes = test_terminal_modes();
    int report[2] = {-1, -1};
    if (options.as_job) ::pipe2(report, O_CLOEXEC);
    winsize size{25, 80, 0, 0};
    child_ = ::forkpty(&master_, nullptr, &modes, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
        // The program starts with every signal at its default and none
        // blocked, whatever the test was started with (a shell's background
        // job has SIGINT and SIGQUIT ignored).
        for (int number = 1; number < NSIG; ++number) ::signal(number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (out_pipe[1] >= 0) ::dup2(out_pipe[1], STDOUT_FILENO);
        if (err_pipe[1] >= 0) ::dup2(err_pipe[1], STDERR_FILENO);
        if (!options.stdout_file.empty()) {
            const int file = ::open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, STDOUT_FILENO);
            ::close(file);
        }
        if (options.stdout_shut) ::close(STDOUT_FILENO);
        if (options.file_size_limit > 0) {
            const auto limit = static_cast<rlim_t>(options.file_size_limit);
            const rlimit file_size{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &file_size);
        }
        if (options.hangup_ignored) ::signal(SIGHUP, SIG_IGN);
        ::setenv("TERM", options.term.c_str(), 1);
        for (const std::string& entry : options.environment) ::putenv(const_cast<char*>(entry.c_str()));
        const rlimit no_core{0, 0};   // signals that dump core leave no file behind
        ::setrlimit(RLIMIT_CORE, &no_core);
        if (options.as_job) run_as_job(program, options.arguments, report[1]);
        exec_program(program, options.arguments);
    }
    pid_ = child_;
    if (options.as_job) {
        ::close(report[1]);
        if (::read(report[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = child_;
        ::close(report[0]);
    }
    for (int end : {out_pipe[1], err_pipe[1]}) {
        if (end >= 0) ::close(end);
    }
    stdout_pipe_ = out_pipe[0];
    stderr_pipe_ = err_pipe[0];
}

PtyProcess::~PtyProcess() {
    if (!exited_) {
        ::kill(pid_, SIGKILL);
        // Collects the killed child so that no zombie stays behind. The descriptors are closed
        // afterwards because this wait still reads the terminal.
        wait_exit(1'000);
    }
    for (int fd : {master_, stdout_pipe_, stderr_pipe_}) {
        if (fd >= 0) ::close(fd);
    }
}

void PtyProcess::send(const std::string& bytes) {
    ::write(master_, bytes.data(), bytes.size());
}

bool PtyProcess::pump(int wait_ms) {
    const size_t before = shown_.size();
    if (master_ >= 0) read_some(master_, shown_, wait_ms);
    return shown_.size() != before;
}

// Returns only what arrived during this call. Each new piece restarts the quiet time, and limit_ms
// ends the wait for a program that keeps writing.
std::string PtyProcess::read_settled(int quiet_ms, int limit_ms) {
    const size_t start = shown_.size();
    const long deadline = now_ms() + limit_ms;
    long quiet_since = now_ms();
    while (now_ms() < deadline && now_ms() - quiet_since < quiet_ms) {
        if (pump(step_ms)) quiet_since = now_ms();
    }
    return shown_.substr(start);
}

bool PtyProcess::read_until(const std::string& text, int limit_ms) {
    const long deadline = now_ms() + limit_ms;
    // The whole text shown so far is searched, so a match from before the call counts at once.
    while (shown_.find(text) == std::string::npos) {
        if (now_ms() >= deadline) return false;
        pump(step_ms);
    }
    return true;
}

std::optional<int> PtyProcess::wait_exit(int limit_ms) {
    const long deadline = now_ms() + limit_ms;
    int status = 0;
    // Keep the terminal drained so a program writing to it cannot stall.
    while (now_ms() < deadline) {
        if (::waitpid(child_, &status, WNOHANG) == child_) {
            exited_ = true;
            drain_after_exit();
            return status;
        }
        pump(step_ms);
    }
    exited_ = true;
    return reap(child_, now_ms());
}

// What the program wrote just before it ended may not have reached this
// side yet: the terminal is read until it reports that nothing holds its
// other side any more, which it does only once every byte written there is
// here. Bounded, for a process of the program's that still holds it.
void PtyProcess::drain_after_exit() {
    const long deadline = now_ms() + drain_limit_ms;
    while (master_ >= 0 && now_ms() < deadline && read_some(master_, shown_, step_ms)) {
    }
}

termios PtyProcess::modes() const {
    termios modes{};
    ::tcgetattr(master_, &modes);
    return modes;
}

void PtyProcess::set_modes(const termios& modes) { ::tcsetattr(master_, TCSANOW, &modes); }

// Polls with pump(1) instead of a full step, so the change to raw mode is noticed soon while the
// terminal is still drained.
bool PtyProcess::wait_raw(int limit_ms) {
    const long deadline = now_ms() + limit_ms;
    while ((modes().c_lflag & ICANON) != 0) {
        if (now_ms() >= deadline) return false;
        pump(1);
    }
    return true;
}

void PtyProcess::close_terminal() {
    ::close(master_);
    // Keeps pump and the destructor from using a descriptor number that may since have been given
    // to another file.
    master_ = -1;
}

std::string PtyProcess::pipe_output() { return read_to_end(stdout_pipe_); }
std::string PtyProcess::error_output() { return read_to_end(stderr_pipe_); }

DetachedRun run_without_terminal(const std::string& program,
                                 const std::vector<std::string>& arguments, int limit_ms) {
    int out_pipe[2];
    int err_pipe[2];
    ::pipe2(out_pipe, O_CLOEXEC);
    ::pipe2(err_pipe, O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();   // a new session has no controlling terminal
        const int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        exec_program(program, arguments);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    DetachedRun run;
    // Output is read only after the program has ended, so it has to fit in the pipes: a program
    // blocked on a full one runs to the limit and is killed.
    run.status = reap(pid, now_ms() + limit_ms);
    run.out = read_to_end(out_pipe[0]);
    run.err = read_to_end(err_pipe[0]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    return run;
}

DetachedRun run_with_input(const std::string& program, const InputRunOptions& options,
                           int limit_ms) {
    int in_pipe[2];
    int out_pipe[2];
    int err_pipe[2];
    ::pipe2(in_pipe, O_CLOEXEC);
    ::pipe2(out_pipe, O_CLOEXEC);
    ::pipe2(err_pipe, O_CLOEXEC);
    // O_NONBLOCK belongs to the open pipe, which the program shares.
    if (options.non_blocking) ::fcntl(in_pipe[0], F_SETFL, ::fcntl(in_pipe[0], F_GETFL) | O_NONBLOCK);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(in_pipe[0], STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        // putenv keeps the pointer instead of copying the text. The entries live in the child's
        // copy of options until exec passes the environment on.
        for (const std::string& entry : options.environment) ::putenv(const_cast<char*>(entry.c_str()));
        exec_program(program);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // A program that ends before its input is all written must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    const long deadline = now_ms() + limit_ms;
    DetachedRun run;
    for (size_t i = 0; i < options.chunks.size(); ++i) {
        if (i > 0) {
            // Each chunk after the first waits for new output and then for the pause, so it
            // arrives as a separate read after the program has answered. The wait also stops when
            // the output ends or the deadline passes.
            const size_t before = run.out.size();
            while (run.out.size() == before && now_ms() < deadline &&
                   read_some(out_pipe[0], run.out, step_ms)) {
            }
            ::usleep(static_cast<useconds_t>(options.pause_ms) * 1000);
        }
        ::write(in_pipe[1], options.chunks[i].data(), options.chunks[i].size());
    }
    ::close(in_pipe[1]);
    run.status = reap(pid, deadline);
    // Added to, not assigned, since the waits between chunks have already taken part of the
    // output.
    run.out += read_to_end(out_pipe[0]);
    run.err = read_to_end(err_pipe[0]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    return run;
}

DetachedRun run_on_file(const std::string& program, const std::string& input, int input_flags,
                        int limit_ms) {
    const int out_file = ::memfd_create("rmkit-test-output", MFD_CLOEXEC);
    int err_pipe[2];
    ::pipe2(err_pipe, O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        const int in_fd = ::open(input.c_str(), input_flags);
        if (in_fd < 0) ::_exit(127);
        ::dup2(in_fd, STDIN_FILENO);
        ::dup2(out_file, STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        exec_program(program);
    }
    ::close(err_pipe[1]);
    DetachedRun run;
    run.status = reap(pid, now_ms() + limit_ms);
    run.err = read_to_end(err_pipe[0]);
    ::close(err_pipe[0]);
    ::lseek(out_file, 0, SEEK_SET);
    run.out = read_to_end(out_file);
    ::close(out_file);
    return run;
}

}  // namespace rmkit::host::testing
