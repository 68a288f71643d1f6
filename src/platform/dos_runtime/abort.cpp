// Faults the compiler leaves to the runtime: they end the program with a
// message rather than jump to address 0.
#include <rmkit/console/console.h>

#include "platform/dos/dos_port.h"
#include "platform/dos_runtime/runtime.h"

namespace rmkit::dos {

void abort_with(const char* line) {
    dos_port.handle_write(stderr_handle, line, con_text_length(line));
    end_program(abort_status);
}

}  // namespace rmkit::dos

extern "C" void __cxa_pure_virtual() { rmkit::dos::abort_with("pure virtual function called\r\n"); }

// Reached from rmkit_stack_overflow (start.S) on the stack's top. The guard
// is set again, so that the message's own DOS call passes its check.
extern "C" [[noreturn]] void rmkit_report_stack_overflow() {
    rmkit::dos::__stack_guard = rmkit::dos::stack_guard_value;
    rmkit::dos::abort_with("stack overflow\r\n");
}
