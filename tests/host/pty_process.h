// A program run on a fresh pseudo-terminal, for testing the real binaries as
// a user at a terminal sees them. Every wait is bounded: a program that
// hangs makes the test fail, never the test run hang.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

namespace rmkit::host::testing {

struct RunOptions {
    std::vector<std::string> arguments{};   // after the program's name
    bool stdout_to_pipe = false;   // standard output into a pipe instead of the terminal
    bool stdout_closed = false;    // ... into a pipe nobody reads
    std::string stdout_file{};     // ... into this file, when not empty
    bool stdout_shut = false;      // started with standard output closed (>&-)
    long file_size_limit = 0;      // RLIMIT_FSIZE in bytes, when not 0
    bool stderr_to_pipe = false;
    bool hangup_ignored = false;   // started with SIGHUP ignored, as under nohup
    // Run as a shell runs a job: in a process group of its own in the
    // foreground, under a parent in the same session, so it can be stopped.
    bool as_job = false;
    // The terminal type the program is told (TERM), whatever the test's own.
    std::string term = "xterm";
    std::vector<std::string> environment{};   // NAME=value entries added to the test's
};

class PtyProcess {
public:
    PtyProcess(const std::string& program, RunOptions options = {});
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    void send(const std::string& bytes);

    // What the terminal shows until it has been quiet for `quiet_ms` (bounded
    // by `limit_ms` in all).
    std::string read_settled(int quiet_ms = 300, int limit_ms = 10'000);

    // Reads the terminal until `text` has appeared; false after `limit_ms`.
    bool read_until(const std::string& text, int limit_ms = 10'000);

    // The wait status once the program has ended; nothing (and the program
    // killed) when it does not end within `limit_ms`.
    std::optional<int> wait_exit(int limit_ms = 10'000);

    termios modes() const;           // the terminal's modes now
    void set_modes(const termios& modes);   // as a shell sets them for itself
    // Reads the terminal until the program has put it in raw mode (ICANON
    // off); false after `limit_ms`.
    bool wait_raw(int limit_ms = 10'000);
    void close_terminal();           // the terminal goes away
    pid_t pid() const { return pid_; }   // the program (not always the process waited for)
    std::string& shown() { return shown_; }   // all the terminal has shown so far
    std::string pipe_output();       // standard output's pipe, to its end
    std::string error_output();      // standard error's pipe, to its end

private:
    bool pump(int wait_ms);
    void drain_after_exit();

    pid_t pid_ = -1;
    pid_t child_ = -1;
    int master_ = -1;
    int stdout_pipe_ = -1;
    int stderr_pipe_ = -1;
    std::string shown_;
    bool exited_ = false;
};

// The modes the terminal starts with: the kernel's defaults, with output
// processing off so the bytes shown are the bytes written.
termios test_terminal_modes();

// The state letter of /proc/PID/stat: 'T' when stopped.
char process_state(pid_t pid);

// Whether `number` is pending for the process or blocked by its main thread,
// from /proc/PID/status.
bool signal_pending(pid_t pid, int number);
bool signal_blocked(pid_t pid, int number);

// Runs a program with no controlling terminal (a new session), standard input
// from /dev/null; gives its wait status, stdout and stderr.
struct DetachedRun {
    std::optional<int> status;
    std::string out;
    std::string err;
};
DetachedRun run_without_terminal(const std::string& program,
                                 const std::vector<std::string>& arguments = {},
                                 int limit_ms = 10'000);

// Runs a program with no controlling terminal, its standard input a pipe that
// gets `chunks` one by one, each after the first once the program's standard
// output has grown since the last (the program has flushed, as before a
// read) and `pause_ms` more have passed; then the pipe is closed. Set
// non-blocking before the program starts when `non_blocking`.
// `environment` holds NAME=value entries added to the test's.
struct InputRunOptions {
    std::vector<std::string> chunks{};
    int pause_ms = 0;
    bool non_blocking = false;
    std::vector<std::string> environment{};
};
DetachedRun run_with_input(const std::string& program, const InputRunOptions& options,
                           int limit_ms = 10'000);

// Runs a program with no controlling terminal, its standard input the file
// at `input` opened with `input_flags` (O_WRONLY: a descriptor it cannot
// read), its standard output a file, read back once it has ended.
DetachedRun run_on_file(const std::string& program, const std::string& input, int input_flags,
                        int limit_ms = 10'000);

}  // namespace rmkit::host::testing
