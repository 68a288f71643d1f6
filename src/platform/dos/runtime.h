// The C++ runtime of a DOS program: what the compiler expects around the
// program (constructors, destructors, failures it cannot report otherwise)
// and the checks that stop a program which has gone wrong. The ways out
// and the checks of the whole stack are the fault entries' (traps.S).
#pragma once

#include <stdint.h>

namespace rmkit::dos {

// The status a program ends with when the runtime stops it, as abort() does.
inline constexpr uint8_t abort_status = 3;

// Checks the whole stack (check_stack_band), then runs the destructors
// registered so far, the last registered first; does nothing in a program
// that registered none (its own definition is only linked when some
// object did).
void run_exit_handlers();

// DOS fn 4Ch: ends the program with `status`, running no destructors; a
// stack that went past its bottom ends it with "stack overflow" instead
// (check_stack_band). The vectors the runtime set are put back first: DOS
// does not restore them, and the next program would jump into memory no
// longer this one's.
[[noreturn]] void end_program(uint8_t status) asm("rmkit_end_program");

// Writes `line`, which ends in CR LF, to standard error up to its first
// LF and ends the program with abort_status, running no destructors.
[[noreturn]] void abort_with(const char* line) asm("rmkit_abort_with");

// The stack (com.ld) runs from __stack_bottom to the top of the segment;
// below it lies the guard band, which the start-up clears. A program that
// runs past the stack's bottom writes into the band, the guard word (the
// band's top word) first for a frame that writes all of itself.
extern "C" volatile uint16_t __stack_guard;
extern "C" char __stack_bottom[];

// Ends the program with "stack overflow", writing from the stack's top.
extern "C" [[noreturn]] void rmkit_stack_overflow();

// Before each DOS call, and on each timer tick (traps.S): the stack
// pointer below the bottom or the guard word written ends the program
// there, before DOS works with what the overflow overwrote.
[[gnu::always_inline]] inline void check_stack() {
    asm volatile("cmpw %0, %%sp\n\t"
                 "jb rmkit_stack_overflow\n\t"
                 "cmpw $0, %1\n\t"
                 "jne rmkit_stack_overflow"
                 :
                 : "i"(__stack_bottom), "m"(__stack_guard)
                 : "cc");
}

// At the program's end, the whole band and the stack pointer: a recursion
// that went past the bottom and came back has written some word of it.
void check_stack_band() asm("rmkit_check_stack_band");

}  // namespace rmkit::dos
