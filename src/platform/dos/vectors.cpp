// The interrupts a program's runtime handles for its lifetime, each pointed
// at its entry in traps.S at start-up and put back at every way out:
// - the processor's divide error (INT 0: DIV or IDIV by zero, or a quotient
//   too large, as INT32_MIN / -1), whose DOS handler typically hangs the
//   machine;
// - the break (INT 23h), through which DOS ends the program on Ctrl-C or
//   Ctrl-Break past end_program, so its entry puts the other two back;
// - the timer tick (INT 1Ch), which checks the stack about 18 times a
//   second, so a deep recursion that never calls DOS is caught too.
#include <stdint.h>

#include <rmkit/platform/pc_map.h>

#include "platform/pc_services.h"
#include "platform/dos/runtime.h"

extern "C" {

void rmkit_divide_error_entry();
void rmkit_break_entry();
void rmkit_tick_entry();

// A vector as the processor reads it: offset, then segment.
struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

// The vectors found at start-up, which the entries read through CS.
FarPointer rmkit_original_divide_error;
FarPointer rmkit_original_break;
FarPointer rmkit_original_tick;

}  // extern "C"

namespace rmkit::dos {

namespace {

// The registers are loaded in the statements themselves, as 16-bit
// moves: the compiler, which takes the code for 32-bit code, would load
// all of EAX and EDX with twice the bytes.

// DOS fn 35h; ES, which it sets, is made the program's again.
[[gnu::always_inline]] inline void read_vector(uint8_t number, FarPointer& handler) {
    asm volatile("movw %2, %%ax\n\t"
                 "int $0x21\n\t"
                 "movw %%bx, %0\n\t"
                 "movw %%es, %1\n\t"
                 "pushw %%ds\n\t"
                 "popw %%es"
                 : "=m"(handler.offset), "=m"(handler.segment)
                 : "i"(pc::word_of(pc::dos_get_vector, number))
                 : "eax", "ebx", "memory");
}

// DOS fn 25h with a handler in the program's segment, DS.
[[gnu::always_inline]] inline void set_vector(uint8_t number, void (*entry)()) {
    asm volatile("movw %0, %%ax\n\t"
                 "movw %1, %%dx\n\t"
                 "int $0x21"
                 :
                 : "i"(pc::word_of(pc::dos_set_vector, number)), "i"(entry)
                 : "eax", "edx", "memory");
}

[[gnu::always_inline]] inline void put_back_vector(uint8_t number, const FarPointer& handler) {
    asm volatile("movw %0, %%ax\n\t"
                 "pushw %%ds\n\t"
                 "ldsw %1, %%dx\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 :
                 : "i"(pc::word_of(pc::dos_set_vector, number)), "m"(handler)
                 : "eax", "edx", "memory");
}

}  // namespace

// Every vector is read before any is set, and the break's is set first, so
// a break that DOS notices during these calls finds the others' originals
// to put back.
void install_vectors() {
    read_vector(pc::divide_error_interrupt, rmkit_original_divide_error);
    read_vector(pc::dos_break_interrupt, rmkit_original_break);
    read_vector(pc::timer_tick_interrupt, rmkit_original_tick);
    set_vector(pc::dos_break_interrupt, rmkit_break_entry);
    set_vector(pc::divide_error_interrupt, rmkit_divide_error_entry);
    set_vector(pc::timer_tick_interrupt, rmkit_tick_entry);
}

void restore_vectors() {
    put_back_vector(pc::timer_tick_interrupt, rmkit_original_tick);
    put_back_vector(pc::divide_error_interrupt, rmkit_original_divide_error);
}

}  // namespace rmkit::dos
