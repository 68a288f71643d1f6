#include <rmkit/platform/dos/program.h>

#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"

// Called by the start-up code (start.S) with the stack set, the BSS and
// the stack's guard band cleared, the runtime's handlers installed and the
// constructors of globals run. Returning from the program ends it with
// status 0, its destructors run as terminate() runs them.
extern "C" [[noreturn]] void dos_start() {
    dos_program();
    rmkit::dos::dos_port.terminate(0);
}

// What a call of a pure virtual function reaches: the message rather than
// a jump to address 0. Here, as the compiler's references to it are weak
// and would not bring in a file of its own.
extern "C" void __cxa_pure_virtual() { rmkit::dos::abort_with("pure virtual function called\r\n"); }

namespace rmkit::dos {

// The destructors' table is linked with __cxa_atexit, which the compiler
// calls for the first global with a destructor (exit_handlers.cpp); a
// program with none ends with nothing to run.
[[gnu::weak]] void run_exit_handlers() {}

}  // namespace rmkit::dos
