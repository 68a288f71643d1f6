// What the signal handlers need to put the keyboard terminal back, prepared
// before any signal can arrive, so the handlers only make async-signal-safe
// calls on ready data. Every signal whose default action ends the program is
// caught (the real-time ones too), SIGTSTP, and SIGCONT, after which raw
// mode comes back however the program was stopped; each handler runs with
// all of them blocked, so none interrupts another, and none returns into a
// handler frame, so a burst of signals never grows the stack.
#pragma once

#include <signal.h>
#include <termios.h>

namespace rmkit::host::signal_guard {

// Records the terminal and its saved modes and installs the handlers.
void arm(int fd, const termios& saved);

// The handled signals blocked for the life of the scope, so a mode switch and
// the record of it are one step to the handlers.
class Blocked {
public:
    Blocked();
    ~Blocked();
    Blocked(const Blocked&) = delete;
    Blocked& operator=(const Blocked&) = delete;

private:
    sigset_t before_;
};

// Tells the handlers whether raw mode is on, so they know to restore. Called
// inside a Blocked scope with the switch itself.
void set_raw(bool raw);
bool raw();

// The saved modes, which a resume after a stop may have re-read.
const termios& saved_modes();

// Puts the saved modes back now, from any context.
void restore_now();

}  // namespace rmkit::host::signal_guard
