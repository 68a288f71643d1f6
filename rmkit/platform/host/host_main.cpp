/*
 * Runs a program's entry function with a host port installed as its platform.
 */
#include <rmkit/platform/host/host_main.h>

#include <rmkit/platform/host/host_port.h>

namespace rmkit::host {

void run_on_host(void (*entry)(), bool needs_keyboard) {
    run_on_host(entry, needs_keyboard, 0, nullptr);
}

void run_on_host(void (*entry)(), bool needs_keyboard, int argc, const char* const* argv) {
    // Static because platform_install keeps only the port's address.
    static HostPort port(posix_os());
    port.start(needs_keyboard);
    // Taken before entry runs, which may read the command tail.
    port.take_arguments(argc, argv);
    platform_install(port);
    entry();
    port.end(0);
}

}  // namespace rmkit::host
