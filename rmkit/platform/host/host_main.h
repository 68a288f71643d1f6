// Runs a toolkit program on the host: builds the host port, installs it,
// runs `entry` and ends with status 0 when it returns (a program's own
// status comes through terminate). Output is flushed and the terminal put
// back on the way out. With `needs_keyboard` the keyboard terminal must open
// at start-up, before any output, or the run ends with exit_no_terminal.
#pragma once

namespace rmkit::host {

// A program that reads no command line.
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard);

// A program whose command tail is main's arguments after its name, each
// after one blank, cut to the 126 bytes DOS passes (with a line on standard
// error when cut).
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard, int argc,
                              const char* const* argv);

}  // namespace rmkit::host
