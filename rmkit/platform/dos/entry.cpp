#include <rmkit/platform/dos/dos_port.h>
#include <rmkit/platform/dos/program.h>

// Called by the start-up code with the stack set and BSS cleared. When the
// program returns, the start-up code terminates with status 0.
extern "C" void dos_start() {
    rmkit::platform_install(rmkit::dos_port);
    dos_program();
}
