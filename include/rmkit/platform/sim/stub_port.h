// A platform port for tests, benchmarks and fuzzers that need only a few
// services: a port derived from it overrides those, and every other service
// ends the process with the service's name on standard error. Its services
// are the list's (operations.def), so it has every one there is.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit::sim {

class StubPort : public PlatformPort {
public:
// The parameters are named in the list and unused here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define RMKIT_PLATFORM_OP(name, result, parameters, ...) \
    result name parameters override { missing(#name); }
#define RMKIT_PLATFORM_ENDING_OP(name, result, parameters, ...) \
    [[noreturn]] result name parameters override { missing(#name); }
#include <rmkit/platform/operations.def>
#pragma GCC diagnostic pop

protected:
    ~StubPort() = default;

private:
    // Writes "platform service <service> is not provided by this port" and aborts.
    [[noreturn, gnu::cold]] static void missing(const char* service);
};

}  // namespace rmkit::sim
