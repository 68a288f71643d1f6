// The C++ runtime of a DOS program: what the compiler expects around the
// program (constructors, destructors, failures it cannot report otherwise).
#pragma once

#include <stdint.h>

namespace rmkit::dos {

// The status a program ends with when the runtime stops it, as abort() does.
inline constexpr uint8_t abort_status = 3;

// Runs the destructors registered so far, the last registered first. Only
// linked when some object registered one, so terminate() checks for it.
[[gnu::weak]] void run_exit_handlers();

// DOS fn 4Ch: ends the program with `status`, running no destructors.
[[noreturn]] void end_program(uint8_t status);

// Writes `message` and CR LF to standard error and ends the program with
// abort_status, running no destructors.
[[noreturn]] void abort_with(const char* message);

}  // namespace rmkit::dos
