// Faults the compiler and the stack guard leave to the runtime: they end
// the program with a message rather than jump to address 0 or run on over
// the program's own memory.
#include "platform/dos/runtime.h"

extern "C" void __cxa_pure_virtual() { rmkit::dos::abort_with("pure virtual function called\r\n"); }

// Reached from rmkit_stack_overflow (traps.S) on the stack's top. The guard
// is set again, so that the message's own DOS call passes its check.
extern "C" [[noreturn]] void rmkit_report_stack_overflow() {
    rmkit::dos::__stack_guard = rmkit::dos::stack_guard_value;
    rmkit::dos::abort_with("stack overflow\r\n");
}
