// Deterministic value sets shared by the benchmarks, so every routine and its
// reference meet exactly the same inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace rmkit::bench {

// A power of two, so a benchmark loop steps through a set with a mask.
inline constexpr std::size_t set_size = 1 << 16;
inline constexpr std::uint32_t set_seed = 0x5EED;

// `set_size` values drawn evenly from [low, high], the same on every run.
template <typename T>
std::vector<T> uniform_values(std::int64_t low, std::int64_t high) {
    std::mt19937 generator(set_seed);
    std::uniform_int_distribution<std::int64_t> pick(low, high);
    std::vector<T> values(set_size);
    for (T& value : values) value = static_cast<T>(pick(generator));
    return values;
}

// Steps through a set of `set_size` entries, wrapping at its end.
inline std::size_t next_index(std::size_t index) { return (index + 1) & (set_size - 1); }

}  // namespace rmkit::bench
