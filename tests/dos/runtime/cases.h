// What RUNTIME.COM computes with 64-bit numbers, shared with the test that
// works out the expected lines on the host.
#pragma once

#include <stdint.h>

namespace rmkit::dostest {

struct DivisionCase {
    int64_t dividend;
    int64_t divisor;
};

// Signs in every combination, divisors of one and of more than 32 bits,
// quotients of 0, 1 and 64 bits, the most negative value.
inline constexpr DivisionCase division_cases[] = {
    {7, 2},
    {-7, 2},
    {7, -2},
    {-7, -2},
    {0x123456789ABCDEF0, 1},
    {0x123456789ABCDEF0, 0x100000000},
    {0x123456789ABCDEF0, 0x123456789ABCDEF1},
    {0x123456789ABCDEF0, 0x123456789ABCDEF0},
    {-0x7FFFFFFFFFFFFFFF - 1, 3},
    {-0x7FFFFFFFFFFFFFFF - 1, 0x7FFFFFFFFFFFFFFF},
    {0x0FFFFFFFFFFFFFFF, 0xFFFFFFF},
    {12345, 1000000000000},
};

inline constexpr uint64_t shifted = 0x8123456789ABCDEF;
inline constexpr uint8_t shift_counts[] = {0, 1, 31, 32, 33, 63};

// One line of RUNTIME.COM's output, computed the same way by the DOS
// program (from values the compiler cannot see, so it calls its helpers)
// and by the host.
struct Results {
    uint64_t values[5];
    uint8_t count;
};

inline Results division_results(int64_t dividend, int64_t divisor) {
    const auto u_dividend = static_cast<uint64_t>(dividend);
    const auto u_divisor = static_cast<uint64_t>(divisor);
    const int64_t quotient = dividend / divisor;
    const int64_t remainder = dividend % divisor;
    return {{u_dividend / u_divisor, u_dividend % u_divisor, static_cast<uint64_t>(quotient),
             static_cast<uint64_t>(remainder)},
            4};
}

// Bit counts of the shifted values, one per byte.
inline uint64_t bit_counts(uint64_t value, uint8_t shift) {
    const uint64_t left = value << shift;
    const uint64_t right = value >> shift;
    const int64_t signed_right = static_cast<int64_t>(value) >> shift;
    return static_cast<uint64_t>(__builtin_clrsbll(signed_right)) << 48 |
           static_cast<uint64_t>(__builtin_clrsbll(static_cast<int64_t>(right))) << 40 |
           static_cast<uint64_t>(__builtin_clrsb(static_cast<int32_t>(signed_right))) << 32 |
           static_cast<uint64_t>(__builtin_popcountll(right)) << 24 |
           static_cast<uint64_t>(__builtin_popcount(static_cast<uint32_t>(right))) << 16 |
           static_cast<uint64_t>(__builtin_ctzll(left)) << 8 |
           static_cast<uint64_t>(__builtin_ffsll(static_cast<int64_t>(left)));
}

inline Results shift_results(uint64_t value, uint8_t shift) {
    return {{value << shift, value >> shift,
             static_cast<uint64_t>(static_cast<int64_t>(value) >> shift),
             value * (uint64_t{shift} + 0x10000001), bit_counts(value, shift)},
            5};
}

}  // namespace rmkit::dostest
