// How a program of the simulated PC or the host ends when a routine runs with
// no port installed (before any, or after a simulated run has ended): one
// line on standard error and a status of its own, at once, even from a
// global's destructor while the program is already ending.
#pragma once

namespace rmkit::hosted {

inline constexpr int exit_no_platform = 70;

// "<program>: no platform installed", then _exit(exit_no_platform).
[[noreturn]] void end_without_platform();

}  // namespace rmkit::hosted
