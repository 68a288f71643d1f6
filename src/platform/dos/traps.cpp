// Faults the compiler and the stack guard leave to the runtime: they end
// the program with a message rather than jump to address 0 or run on over
// the program's own memory.
#include <rmkit/platform/pc_map.h>

#include "platform/dos/runtime.h"

extern "C" void __cxa_pure_virtual() { rmkit::dos::abort_with("pure virtual function called\r\n"); }

// Reached from rmkit_stack_overflow (traps.S) on the stack's top. The guard
// is cleared again, so that the message's own DOS call passes its check.
extern "C" [[noreturn]] void rmkit_report_stack_overflow() {
    rmkit::dos::__stack_guard = 0;
    rmkit::dos::abort_with("stack overflow\r\n");
}

// Reached from the timer tick's entry on the stack's top: the tick's
// interrupt is ended here, as the BIOS would have after the tick's
// handler, so that the timer and the keyboard go on after the program.
extern "C" [[noreturn]] void rmkit_tick_stack_overflow() {
    asm volatile("outb %0, %1" : : "a"(rmkit::pc::end_of_interrupt), "Nd"(rmkit::pc::interrupt_controller_port));
    asm volatile("sti");
    rmkit_report_stack_overflow();
}

namespace rmkit::dos {

// The band's words compared with zero in one string instruction, its
// registers loaded as 16-bit moves.
void check_stack_band() {
    asm volatile("movw %0, %%di\n\t"
                 "movw %1, %%cx\n\t"
                 "xorw %%ax, %%ax\n\t"
                 "repe scasw\n\t"
                 "jne rmkit_stack_overflow"
                 :
                 : "i"(__stack_guard_band), "i"(__stack_guard_words)
                 : "eax", "ecx", "edi", "cc", "memory");
    check_stack();
}

}  // namespace rmkit::dos
