// How a simulated PC is set up: where the data block lies, when the run
// starts, the screen, the flags word and what each platform call costs in
// virtual time.
#pragma once

#include <stdint.h>

#include <chrono>
#include <string>
#include <vector>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/hosted/data_segment.h>
#include <rmkit/platform/files/host_folder.h>
#include <rmkit/platform/files/memory_disk.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::sim {

using devices::ns_per_ms;
using devices::ns_per_second;
using devices::ns_per_us;

// Saturday 2025-06-14 09:26:53.5 local time: far from a second boundary and
// from midnight, so a test that needs an edge steps to it on purpose.
inline constexpr uint64_t default_start_ns = [] {
    using namespace std::chrono;
    constexpr auto start = sys_days{year{2025} / June / 14} + hours{9} + minutes{26} + seconds{53} +
                           milliseconds{500};
    return static_cast<uint64_t>(duration_cast<nanoseconds>(start.time_since_epoch()).count());
}();

inline constexpr uint16_t default_flags = pc::flags_interrupt_enable | pc::flags_reserved_one;

// Virtual time charged per call. A pause costs far more than a port access so
// that a wait of a second on the CMOS clock takes some ten thousand polls.
struct SimCosts {
    uint64_t dos_call_ns = 50 * ns_per_us;    // char_out, terminate, the handle and file services
    uint64_t bios_call_ns = 10 * ns_per_us;   // key_ready, key_read, cursor_set, window_blank
    uint64_t port_access_ns = 1 * ns_per_us;  // port_in, port_out
    uint64_t io_pause_ns = 100 * ns_per_us;
    uint64_t cpu_ns = 100;                    // memory, data area, flags, interrupt flag,
                                              // command tail
};

struct SimConfig {
    uint16_t data_segment = hosted::default_data_segment;
    uint64_t start_ns = default_start_ns;   // local time, ns since 1970-01-01 00:00
    uint8_t screen_rows = 25;
    uint16_t flags = default_flags;
    SimCosts costs{};
    // The command tail: what follows the program's name, usually starting
    // with a blank, at most command_tail_max bytes (a longer one is refused).
    std::string command_line;
    // A program that polls an empty keyboard this long with no key left in
    // the script is waiting for a key that never comes: the run stalls.
    uint64_t key_wait_limit_ns = 1 * ns_per_second;
    // Any run ends as stalled once this much virtual time has passed.
    uint64_t run_limit_ns = 600 * ns_per_second;
    // Drive C: these files in memory (the folders on their paths come with
    // them) in a disk of this many bytes, or, when drive_folder is given,
    // that host folder with the host's rules, read-only unless drive_access
    // says otherwise. A file DOS could not hold throws std::invalid_argument,
    // a folder that cannot be opened std::system_error.
    std::vector<files::DiskFile> files;
    uint32_t disk_capacity = files::default_disk_capacity;
    std::string drive_folder;
    files::FolderAccess drive_access = files::FolderAccess::read_only;
    // The call log can be turned off for long runs (benchmarks).
    bool record_calls = true;
};

}  // namespace rmkit::sim
