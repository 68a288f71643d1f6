// rmkit-bare-dumpbench [--discard] LINES: rmkit-dumpbench's dump through the
// bare port (bench/bare_port.h) instead of the host provider, its bytes
// written to standard output or, with --discard, only counted. A program of
// its own, so that each of the two holds one provider and its calls are
// compiled as a program with that provider alone would have them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bare_port.h"
#include <rmkit/diag/dump.h>

namespace {
constexpr int usage_status = 2;
constexpr unsigned long max_lines = 0xFFFF;
constexpr int decimal_base = 10;
}  // namespace

int main(int argc, char** argv) {
    using rmkit::bench::BarePort;
    const bool discard = argc == 3 && std::strcmp(argv[1], "--discard") == 0;
    const char* count = argv[argc - 1];
    char* end = nullptr;
    const unsigned long lines = std::strtoul(count, &end, decimal_base);
    if ((argc != 2 && !discard) || *count == 0 || *end != 0 || lines > max_lines) {
        std::fprintf(stderr, "usage: rmkit-bare-dumpbench [--discard] LINES (0 to 65535)\n");
        return usage_status;
    }
    // 68 KiB: not on the stack
    static BarePort port(discard ? BarePort::Output::discarded : BarePort::Output::written);
    rmkit::platform_install(port);
    rmkit::dbg_dump(rmkit::bench::pattern_segment, 0, static_cast<std::uint16_t>(lines));
    port.flush();
    return 0;
}
