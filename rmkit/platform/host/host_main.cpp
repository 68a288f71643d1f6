#include <rmkit/platform/host/host_main.h>

#include <rmkit/platform/host/host_port.h>

namespace rmkit::host {

void run_on_host(void (*entry)(), bool needs_keyboard) {
    static HostPort port(posix_os());
    port.start(needs_keyboard);
    platform_install(port);
    entry();
    port.end(0);
}

}  // namespace rmkit::host
