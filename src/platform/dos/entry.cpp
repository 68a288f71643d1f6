#include "platform/dos/dos_port.h"
#include <rmkit/platform/dos/program.h>

// Bounds of the constructor table the linker script gathers.
extern "C" {
extern void (*const __init_array_start[])();
extern void (*const __init_array_end[])();
}

// Called by the start-up code with the stack set and BSS cleared. The
// constructors of globals run first, in link order; returning from the
// program ends it with status 0, its destructors run as terminate() runs
// them.
extern "C" [[noreturn]] void dos_start() {
    rmkit::platform_install(rmkit::dos_port);
    for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)();
    dos_program();
    rmkit::dos_port.terminate(0);
}
