// Runs a toolkit program on the host: builds the host port, installs it,
// runs `entry` and ends with status 0 when it returns (a program's own
// status comes through terminate). Output is flushed and the terminal put
// back on the way out. With `needs_keyboard` the keyboard terminal must open
// at start-up, before any output, or the run ends with exit_no_terminal.
// Standard input, output or error that the program was started without is
// /dev/null opened for reading only, so the program's output goes to no
// other file: a closed standard output fails its first write (EBADF) and the
// program ends with exit_write_error, as any output that cannot be written.
#pragma once

#include <rmkit/platform/host/exit_status.h>

namespace rmkit::host {

// A program that reads no command line.
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard);

// A program whose command tail is main's arguments after its name, each
// after one blank, cut to the 126 bytes DOS passes (with a line on standard
// error when cut).
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard, int argc,
                              const char* const* argv);

// For a program that takes no arguments, before it runs: `--help` writes
// `usage` on standard output and ends with status 0; any other argument
// writes a line naming it and `usage` on standard error and ends with
// exit_usage. Without arguments it returns.
void take_no_arguments(int argc, char** argv, const char* usage);

}  // namespace rmkit::host
