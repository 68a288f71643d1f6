#include <rmkit/platform/host/signal_guard.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <rmkit/platform/host/terminal_modes.h>

namespace rmkit::host::signal_guard {

namespace {

struct Guard {
    volatile sig_atomic_t fd = -1;
    volatile sig_atomic_t raw = 0;
    termios saved{};
    termios raw_modes{};
};

Guard guard;

// Signals that end the program: the modes are restored, then the default
// action runs so the parent sees the signal.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                  SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void restore_from_handler() {
    if (guard.fd >= 0 && guard.raw) ::tcsetattr(guard.fd, TCSANOW, &guard.saved);
}

void install(int number, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

// A signal the program was started with ignored (nohup) stays ignored.
bool ignored(int number) {
    struct sigaction current{};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void on_ending_signal(int number) {
    restore_from_handler();
    // The handler was reset to the default on entry; the raised signal is
    // taken as soon as this handler returns (a fault re-raises itself).
    ::raise(number);
}

void on_stop(int number) {
    restore_from_handler();
    // Stop here, in the handler, by the default action with the signal let
    // through. Execution goes on below once SIGCONT arrives, or at once when
    // the kernel does not stop an orphaned process group.
    ::signal(number, SIG_DFL);
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, number);
    ::sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
    ::raise(number);
    install(number, on_stop, SA_RESTART);
    // The shell may have changed the modes while the program was stopped.
    if (::tcgetattr(guard.fd, &guard.saved) == 0) guard.raw_modes = raw_modes(guard.saved);
    if (guard.raw) ::tcsetattr(guard.fd, TCSANOW, &guard.raw_modes);
}

void restore_at_exit() { restore_now(); }

}  // namespace

void arm(int fd, const termios& saved) {
    guard.saved = saved;
    guard.raw_modes = raw_modes(saved);
    guard.fd = fd;
    for (const int number : ending_signals) {
        if (!ignored(number)) install(number, on_ending_signal, static_cast<int>(SA_RESETHAND));
    }
    if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop, SA_RESTART);
    ::atexit(restore_at_exit);
}

void set_raw(bool raw) { guard.raw = raw ? 1 : 0; }

const termios& saved_modes() { return guard.saved; }

void restore_now() {
    restore_from_handler();
    guard.raw = 0;
}

}  // namespace rmkit::host::signal_guard
