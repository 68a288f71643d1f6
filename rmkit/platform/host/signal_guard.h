// What the signal handlers need to put the keyboard terminal back, prepared
// before any signal can arrive, so the handlers only make async-signal-safe
// calls on ready data.
#pragma once

#include <termios.h>

namespace rmkit::host::signal_guard {

// Records the terminal and its saved modes and installs the handlers.
void arm(int fd, const termios& saved);

// Tells the handlers whether raw mode is on, so they know to restore.
void set_raw(bool raw);

// The saved modes, which a resume after a stop may have re-read.
const termios& saved_modes();

// Puts the saved modes back now, from any context.
void restore_now();

}  // namespace rmkit::host::signal_guard
