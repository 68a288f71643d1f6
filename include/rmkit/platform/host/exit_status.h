// The exit statuses of the host's own endings. A program's own status can be
// any of 0-255, so these may also mean that.
#pragma once

namespace rmkit::host {

inline constexpr int exit_usage = 64;           // an argument the program does not take
inline constexpr int exit_no_drive = 66;        // the folder standing for drive C cannot be opened
inline constexpr int exit_no_terminal = 69;     // keys wanted, no controlling terminal
inline constexpr int exit_write_error = 73;     // standard output cannot be written
inline constexpr int exit_terminal_lost = 74;   // the keyboard terminal went away
inline constexpr int exit_closed_pipe = 141;    // standard output's reader left, as a shell
                                                // reports a program that SIGPIPE ended

}  // namespace rmkit::host
