/*
 * Keeps the address of one port; platform() needs platform_install called first.
 */
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
PlatformPort* installed_port = nullptr;
}

void platform_install(PlatformPort& port) { installed_port = &port; }

PlatformPort& platform() { return *installed_port; }

}  // namespace rmkit
