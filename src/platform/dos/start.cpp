#include <rmkit/platform/dos/program.h>

#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"

// Bounds of the constructor table the linker script gathers.
extern "C" {
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
}

// Called by the start-up code with the stack set and BSS cleared. The stack
// guard is set and the divide-error handler installed before anything can
// overflow or divide; the constructors of globals run next, in link order.
// Returning from the program ends it with status 0, its destructors run as
// terminate() runs them.
extern "C" [[noreturn]] void dos_start() {
    rmkit::dos::__stack_guard = rmkit::dos::stack_guard_value;
    rmkit::dos::install_divide_error();
    rmkit::platform_install(rmkit::dos::dos_port);
    for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)();
    dos_program();
    rmkit::dos::dos_port.terminate(0);
}
