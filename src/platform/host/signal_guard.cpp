#include "platform/host/signal_guard.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/host/raw_modes.h"

namespace rmkit::host::signal_guard {

namespace {

struct Guard {
    volatile sig_atomic_t fd = -1;
    volatile sig_atomic_t raw = 0;
    termios saved{};
    termios raw_modes{};
    sigset_t handled{};   // every signal caught here, blocked in every handler
};

Guard guard;

// The signals whose default action ends the process, less SIGKILL, which
// cannot be caught; the real-time signals are added from SIGRTMIN to SIGRTMAX.
// SIGPIPE and SIGXFSZ are among them, though the port ignores both.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

void restore_from_handler() {
    if (guard.fd >= 0 && guard.raw) ::tcsetattr(guard.fd, TCSANOW, &guard.saved);
}

void install(int number, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    action.sa_mask = guard.handled;
    ::sigaction(number, &action, nullptr);
}

void set_default(int number) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void change_mask(int how, int number) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(how, &only, nullptr);
}
void unblock(int number) { change_mask(SIG_UNBLOCK, number); }
void block(int number) { change_mask(SIG_BLOCK, number); }

// A signal the program was started with ignored (nohup) stays ignored.
bool ignored(int number) {
    struct sigaction current{};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// The modes back, then the signal again with its default action and only it
// let through, so the program ends here, by that signal, as the parent
// expects. The other handled signals stay blocked to the end: nothing can go
// back to raw mode once this has begun.
void on_ending_signal(int number) {
    restore_from_handler();
    set_default(number);
    ::raise(number);
    unblock(number);
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Raw again after a stop, however the program was stopped. The shell may
// have set modes of its own while it was (they are the ones to put back
// from now on); modes still raw as this program left them after a stop no
// handler saw (SIGSTOP) are no modes to put back.
void raw_after_stop() {
    termios now{};
    if (::tcgetattr(guard.fd, &now) == 0 && !same_modes(now, guard.raw_modes)) {
        guard.saved = now;
        guard.raw_modes = raw_modes(now);
    }
    if (guard.raw) ::tcsetattr(guard.fd, TCSANOW, &guard.raw_modes);
}

// Stops here, by the default action with only SIGTSTP let through, and goes
// on below once SIGCONT arrives (or at once when the kernel does not stop an
// orphaned process group). Until the handler is back in place a SIGTSTP just
// stops the program again with the terminal as it is now, put back; later
// ones wait for this handler to return, so handlers never nest.
void on_stop(int number) {
    // The program goes on after this handler, so errno is as it found it.
    const int interrupted_errno = errno;
    restore_from_handler();
    set_default(number);
    ::raise(number);
    unblock(number);
    block(number);
    install(number, on_stop);
    raw_after_stop();
    errno = interrupted_errno;
}

// A SIGSTOP cannot be caught: its SIGCONT is the first the program hears of
// it. After a SIGTSTP this runs once on_stop is done, and finds raw modes.
void on_continue(int) {
    const int interrupted_errno = errno;
    raw_after_stop();
    errno = interrupted_errno;
}

void restore_at_exit() { restore_now(); }

template <typename Each>
void for_each_ending_signal(Each each) {
    for (const int number : ending_signals) each(number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) each(number);
}

}  // namespace

Blocked::Blocked() { ::sigprocmask(SIG_BLOCK, &guard.handled, &before_); }
Blocked::~Blocked() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void arm(int fd, const termios& saved) {
    guard.saved = saved;
    guard.raw_modes = raw_modes(saved);
    guard.fd = fd;
    sigemptyset(&guard.handled);
    for_each_ending_signal([](int number) { sigaddset(&guard.handled, number); });
    sigaddset(&guard.handled, SIGTSTP);
    sigaddset(&guard.handled, SIGCONT);
    for_each_ending_signal([](int number) {
        if (!ignored(number)) install(number, on_ending_signal);
    });
    if (!ignored(SIGTSTP)) install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    ::atexit(restore_at_exit);
}

void set_raw(bool raw) { guard.raw = raw ? 1 : 0; }
bool raw() { return guard.raw != 0; }

const termios& saved_modes() { return guard.saved; }

void restore_now() {
    const Blocked blocked;
    restore_from_handler();
    guard.raw = 0;
}

}  // namespace rmkit::host::signal_guard
