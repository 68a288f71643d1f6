// rmkit-dumpbench: the toolkit's memory dump on the host provider, for timing
// against xxd (bench/dump-vs-xxd).
//   rmkit-dumpbench LINES    dumps LINES lines (up to 65,535) of the pattern
//                            segment to standard output, from offset 0
//   rmkit-dumpbench --bytes  writes the segment's 64 KiB of pattern bytes,
//                            the input xxd is given
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pattern.h"
#include <rmkit/diag/dump.h>
#include "platform/host/host_port.h"

namespace {
constexpr int usage_status = 2;
constexpr unsigned long max_lines = 0xFFFF;
constexpr int decimal_base = 10;

int write_pattern_bytes() {
    const auto& bytes = rmkit::bench::pattern.bytes;
    return std::fwrite(bytes, 1, sizeof bytes, stdout) == sizeof bytes ? 0 : 1;
}

[[noreturn]] void dump_lines(std::uint16_t lines) {
    rmkit::host::HostPort port(rmkit::host::posix_os(), false);
    rmkit::platform_install(port);
    rmkit::bench::fill_pattern(port.memory());
    rmkit::dbg_dump(rmkit::bench::pattern_segment, 0, lines);
    port.end(0);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bytes") == 0) return write_pattern_bytes();
    char* end = nullptr;
    const unsigned long lines = argc == 2 ? std::strtoul(argv[1], &end, decimal_base) : 0;
    if (argc != 2 || *end != 0 || lines > max_lines) {
        std::fprintf(stderr, "usage: rmkit-dumpbench LINES (0 to 65535) | --bytes\n");
        return usage_status;
    }
    dump_lines(static_cast<std::uint16_t>(lines));
}
