// rmkit-bare-dumpbench [--discard] [--calls-alone] LINES: rmkit-dumpbench's
// dump through the bare port (bench/bare_port.h) instead of the host
// provider, its bytes written to standard output or, with --discard, only
// counted; with --calls-alone, each line's platform calls alone
// (bench/line_calls.h) instead of dbg_dump. A program of its own, so that
// each of the two holds one provider and its calls are compiled as a program
// with that provider alone would have them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bare_port.h"
#include "line_calls.h"
#include <rmkit/diag/dump.h>

namespace {
constexpr int usage_status = 2;
constexpr unsigned long max_lines = 0xFFFF;
constexpr int decimal_base = 10;
}  // namespace

int main(int argc, char** argv) {
    using rmkit::bench::BarePort;
    bool discard = false;
    bool calls_alone = false;
    int first_count = 1;
    for (; first_count < argc - 1; ++first_count) {
        if (std::strcmp(argv[first_count], "--discard") == 0) {
            discard = true;
        } else if (std::strcmp(argv[first_count], "--calls-alone") == 0) {
            calls_alone = true;
        } else {
            break;
        }
    }
    const char* count = first_count == argc - 1 ? argv[first_count] : "";
    char* end = nullptr;
    const unsigned long lines = std::strtoul(count, &end, decimal_base);
    if (*count == 0 || *end != 0 || lines > max_lines) {
        std::fprintf(stderr, "usage: rmkit-bare-dumpbench [--discard] [--calls-alone] LINES (0 to 65535)\n");
        return usage_status;
    }
    // 68 KiB: not on the stack
    static BarePort port(discard ? BarePort::Output::discarded : BarePort::Output::written);
    rmkit::platform_install(port);
    const auto shown = static_cast<std::uint16_t>(lines);
    if (calls_alone) {
        // Through the installed port, as the dump reaches it; the bytes read
        // are kept where the compiler cannot drop them.
        [[maybe_unused]] static volatile std::uint8_t bytes_read;
        for (std::uint16_t line = 0; line < shown; ++line) {
            const rmkit::SegAddr at{rmkit::bench::pattern_segment,
                                    static_cast<std::uint16_t>(line * rmkit::bench::bytes_per_dump_line)};
            bytes_read = rmkit::bench::port_calls_of_line(rmkit::platform(), at);
        }
        port.flush();
        return 0;
    }
    rmkit::dbg_dump(rmkit::bench::pattern_segment, 0, shown);
    port.flush();
    return 0;
}
