#include "platform/host/signal_guard.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/host/terminal_modes.h"

namespace rmkit::host::signal_guard {

namespace {

struct Guard {
    volatile sig_atomic_t fd = -1;
    volatile sig_atomic_t raw = 0;
    volatile sig_atomic_t stopped = 0;   // cooked for a SIGTSTP, not yet resumed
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

void on_ending_signal(int number) {
    restore_from_handler();
    // The handler was reset to the default on entry; the raised signal is
    // taken as soon as this handler returns (a fault re-raises itself).
    ::raise(number);
}

void on_stop(int number) {
    restore_from_handler();
    guard.stopped = 1;
    ::signal(number, SIG_DFL);
    ::raise(number);   // stops the process once this handler returns
}

void install(int number, void (*handler)(int), int flags) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void on_continue(int) {
    install(SIGTSTP, on_stop, SA_RESTART);
    if (!guard.stopped) return;
    guard.stopped = 0;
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
    for (const int number : ending_signals) install(number, on_ending_signal, SA_RESETHAND);
    install(SIGTSTP, on_stop, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
    ::atexit(restore_at_exit);
}

void set_raw(bool raw) { guard.raw = raw ? 1 : 0; }

const termios& saved_modes() { return guard.saved; }

void restore_now() {
    restore_from_handler();
    guard.raw = 0;
}

}  // namespace rmkit::host::signal_guard
