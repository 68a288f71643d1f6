// The C++ runtime of a DOS program: what the compiler expects around the
// program (constructors, destructors, failures it cannot report otherwise)
// and the checks that stop a program which has gone wrong.
#pragma once

#include <stdint.h>

namespace rmkit::dos {

// The status a program ends with when the runtime stops it, as abort() does.
inline constexpr uint8_t abort_status = 3;

// Runs the destructors registered so far, the last registered first. Only
// linked when some object registered one, so terminate() checks for it.
[[gnu::weak]] void run_exit_handlers();

// DOS fn 4Ch: ends the program with `status`, running no destructors. The
// processor's divide-error vector is put back first: DOS does not restore
// it, and the next program would jump into memory no longer this one's.
[[noreturn]] void end_program(uint8_t status);

// Writes `line`, which ends in CR LF, to standard error and ends the
// program with abort_status, running no destructors.
[[noreturn]] void abort_with(const char* line);

// Points the divide-error interrupt at the runtime's handler, which ends
// the program with "divide error at CS:IP"; restore_divide_error() puts the
// vector found back.
void install_divide_error();
void restore_divide_error();

// The word below the stack (com.ld), set at start-up. A program that runs
// past its stack's bottom overwrites it; checked at the program's end and
// before each DOS call, it ends the program with "stack overflow".
extern "C" volatile uint16_t __stack_guard;
inline constexpr uint16_t stack_guard_value = 0xA5C3;

// Ends the program with "stack overflow", writing from the stack's top.
extern "C" [[noreturn]] void rmkit_stack_overflow();

inline void check_stack() {
    if (__stack_guard != stack_guard_value) rmkit_stack_overflow();
}

}  // namespace rmkit::dos
