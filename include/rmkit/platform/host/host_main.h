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

#include <rmkit/platform/hosted/line_feeds.h>
#include <rmkit/platform/host/exit_status.h>

namespace rmkit::host {

// Standard input not from a terminal passes unchanged, for any program, while
// this environment variable is set to 1.
inline constexpr const char* binary_input_variable = "RMKIT_BINARY_INPUT";

struct HostOptions {
    bool needs_keyboard = false;
    // How standard input from a pipe or a file reaches the program: as DOS
    // text (a line ending in LF alone ends in CR LF, so con_read_line ends it
    // there) or byte for byte, for binary input.
    hosted::InputText input = hosted::InputText::dos;
};

// A program that reads no command line.
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard);

// A program whose command tail is main's arguments after its name, each
// after one blank, cut to the 126 bytes DOS passes (with a line on standard
// error when cut).
[[noreturn]] void run_on_host(void (*entry)(), bool needs_keyboard, int argc,
                              const char* const* argv);

[[noreturn]] void run_on_host(void (*entry)(), const HostOptions& options, int argc = 0,
                              const char* const* argv = nullptr);

// For a program that takes no arguments, before it runs: `--help` writes
// `usage` on standard output and ends with status 0; any other argument
// writes a line naming it and `usage` on standard error and ends with
// exit_usage. Without arguments it returns.
void take_no_arguments(int argc, char** argv, const char* usage);

}  // namespace rmkit::host
