// Raw keyboard input, as the terminal modes switch to it and the signal
// handlers switch back to it after a stop.
#pragma once

#include <termios.h>

namespace rmkit::host {

// The saved modes with raw keyboard input: one byte at a time, unechoed, no
// CR translation, no flow-control or signal keys.
termios raw_modes(const termios& saved);

}  // namespace rmkit::host
