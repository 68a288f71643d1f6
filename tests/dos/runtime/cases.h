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

}  // namespace rmkit::dostest
