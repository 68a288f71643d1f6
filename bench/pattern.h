// The bytes the dump benchmarks show: one 64 KiB segment of a fixed
// pseudo-random pattern (xorshift32), the same on every run, so the toolkit's
// dump and xxd can be given exactly the same bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include <rmkit/platform/devices/real_mode_memory.h>

namespace rmkit::bench {

inline constexpr std::uint16_t pattern_segment = 0x2000;   // clear of the data block at 1234h
inline constexpr std::uint32_t segment_bytes = 1u << 16;
inline constexpr std::uint32_t pattern_seed = 0x2545F491;

// The segment's pattern, made by the compiler: a dump benchmark starts with
// its bytes in place, as xxd starts with them in a file, and no run pays
// for making them (about a million instructions, a quarter of a millisecond
// of each run of the dump, counted against the toolkit until it was made
// so).
struct PatternBytes {
    std::uint8_t bytes[segment_bytes];
};

constexpr PatternBytes make_pattern() {
    PatternBytes pattern{};
    std::uint32_t state = pattern_seed;
    for (std::uint32_t index = 0; index < segment_bytes; ++index) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        pattern.bytes[index] = static_cast<std::uint8_t>(state >> 24);
    }
    return pattern;
}

inline constexpr PatternBytes pattern = make_pattern();

// Fills pattern_segment of `memory` with the pattern, straight into its
// megabyte: the segment lies clear of the live region, and a write through
// the memory model for each byte had cost half as much again as making the
// pattern, in every timed run of the dump.
inline void fill_pattern(devices::RealModeMemory& memory) {
    std::uint8_t* const segment = memory.bytes() + devices::RealModeMemory::linear(SegAddr{pattern_segment, 0});
    std::memcpy(segment, pattern.bytes, segment_bytes);
}

}  // namespace rmkit::bench
