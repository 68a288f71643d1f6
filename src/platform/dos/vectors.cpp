// The processor's divide error (INT 0: DIV or IDIV by zero, or a quotient
// too large, as INT32_MIN / -1): DOS leaves its vector at a handler that
// typically hangs the machine, so the runtime points it at its own for the
// program's lifetime.
#include <stdint.h>

#include <rmkit/platform/pc_map.h>

#include "platform/pc_services.h"
#include "platform/dos/runtime.h"

// The handlers' entries (traps.S): the divide error's reports the faulting
// CS:IP; the break's puts INT 0's vector back and chains.
extern "C" void rmkit_divide_error_entry();
extern "C" void rmkit_break_entry();

// The vectors found at start-up: offset, then segment, as the processor
// reads a vector; the break's entry reads them through CS. In the
// initialised data, below the BSS, so that a stack overflow running into
// the BSS before it is noticed cannot reach them.
extern "C" {
[[gnu::section(".data.original_vectors")]] uint16_t rmkit_original_divide_error[2];
[[gnu::section(".data.original_vectors")]] uint16_t rmkit_original_break[2];
}

namespace rmkit::dos {

// DOS ends a program on Ctrl-C or Ctrl-Break through INT 23h, past
// end_program, so the runtime's INT 23h handler gives INT 0 back first. Both
// vectors are read before either is set, and INT 23h is set first, so a
// break that DOS notices during these calls never finds INT 0 set without
// a handler to restore it. DS, which fn 25h takes the handlers' segment
// from, is the program's.
void install_divide_error() {
    asm volatile("movw %4, %%ax\n\t"
                 "int $0x21\n\t"
                 "movw %%bx, %0\n\t"
                 "movw %%es, %1\n\t"
                 "movw %5, %%ax\n\t"
                 "int $0x21\n\t"
                 "movw %%bx, %2\n\t"
                 "movw %%es, %3\n\t"
                 "pushw %%ds\n\t"
                 "popw %%es\n\t"
                 "movw %6, %%ax\n\t"
                 "movw %7, %%dx\n\t"
                 "int $0x21\n\t"
                 "movw %8, %%ax\n\t"
                 "movw %9, %%dx\n\t"
                 "int $0x21"
                 : "=m"(rmkit_original_divide_error[0]), "=m"(rmkit_original_divide_error[1]),
                   "=m"(rmkit_original_break[0]), "=m"(rmkit_original_break[1])
                 : "i"(pc::word_of(pc::dos_get_vector, pc::divide_error_interrupt)),
                   "i"(pc::word_of(pc::dos_get_vector, pc::dos_break_interrupt)),
                   "i"(pc::word_of(pc::dos_set_vector, pc::dos_break_interrupt)),
                   "i"(&rmkit_break_entry),
                   "i"(pc::word_of(pc::dos_set_vector, pc::divide_error_interrupt)),
                   "i"(&rmkit_divide_error_entry)
                 : "eax", "ebx", "edx", "memory");
}

void restore_divide_error() {
    asm volatile("pushw %%ds\n\t"
                 "ldsw %0, %%dx\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 :
                 : "m"(rmkit_original_divide_error),
                   "a"(pc::word_of(pc::dos_set_vector, pc::divide_error_interrupt))
                 : "edx", "memory");
}

}  // namespace rmkit::dos
