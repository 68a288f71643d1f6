/*
 * Names the service that was called on standard error, then aborts the program.
 */
#include <rmkit/platform/sim/stub_port.h>

#include <cstdio>
#include <cstdlib>

namespace rmkit::sim {

void StubPort::missing(const char* service) {
    std::fprintf(stderr, "platform service %s is not provided by this port\n", service);
    std::abort();
}

}  // namespace rmkit::sim
