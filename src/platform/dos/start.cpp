#include <rmkit/platform/dos/program.h>

#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"

// Bounds of the constructor table the linker script gathers.
extern "C" {
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
}

// Called by the start-up code with the stack set and the BSS and the
// stack's guard band cleared. The runtime's handlers are installed before
// anything can divide or overflow; the constructors of globals run next, in
// link order.
// Returning from the program ends it with status 0, its destructors run as
// terminate() runs them.
extern "C" [[noreturn]] void dos_start() {
    rmkit::dos::install_vectors();
    rmkit::platform_install(rmkit::dos::dos_port);
    for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)();
    dos_program();
    rmkit::dos::dos_port.terminate(0);
}
