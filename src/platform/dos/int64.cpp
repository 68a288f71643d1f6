// The 64-bit helpers GCC calls for -m16 -march=i386 (division and bit
// counts; shifts and multiplication it emits inline). The multilib libgcc
// holds 32-bit protected-mode code, wrong in a 16-bit segment, so the DOS
// build has its own: small rather than fast.
#include <stdint.h>

#include "platform/dos/runtime.h"

namespace {

// Bit by bit, the remainder growing from the dividend's top bit. Division by
// zero ends the program, as a 32-bit one faults, instead of giving a number.
uint64_t divide(uint64_t dividend, uint64_t divisor, uint64_t* remainder) {
    if (divisor == 0) rmkit::dos::abort_with("division by zero\r\n");
    uint64_t quotient = 0;
    uint64_t rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = (rest << 1) | ((dividend >> bit) & 1);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= uint64_t{1} << bit;
        }
    }
    *remainder = rest;
    return quotient;
}

uint64_t magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The quotient rounds toward zero; the remainder takes the dividend's sign.
int64_t divide(int64_t dividend, int64_t divisor, int64_t* remainder) {
    uint64_t rest;
    uint64_t quotient = divide(magnitude(dividend), magnitude(divisor), &rest);
    if (dividend < 0) rest = 0 - rest;
    if ((dividend < 0) != (divisor < 0)) quotient = 0 - quotient;
    *remainder = static_cast<int64_t>(rest);
    return static_cast<int64_t>(quotient);
}

// Parallel sums of bit counts (GCC turns a loop that clears the lowest set
// bit into a call of this very helper).
int popcount32(uint32_t value) {
    value = value - ((value >> 1) & 0x55555555u);
    value = (value & 0x33333333u) + ((value >> 2) & 0x33333333u);
    value = (value + (value >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((value * 0x01010101u) >> 24);
}

template <typename Number>
Number with_remainder(Number dividend, Number divisor, Number* remainder) {
    Number rest;
    const Number quotient = divide(dividend, divisor, &rest);
    if (remainder) *remainder = rest;
    return quotient;
}

template <typename Number>
Number quotient_of(Number dividend, Number divisor) {
    Number rest;
    return divide(dividend, divisor, &rest);
}

template <typename Number>
Number remainder_of(Number dividend, Number divisor) {
    Number rest;
    divide(dividend, divisor, &rest);
    return rest;
}

}  // namespace

extern "C" {

uint64_t __udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder) {
    return with_remainder(dividend, divisor, remainder);
}
uint64_t __udivdi3(uint64_t dividend, uint64_t divisor) { return quotient_of(dividend, divisor); }
uint64_t __umoddi3(uint64_t dividend, uint64_t divisor) { return remainder_of(dividend, divisor); }

int64_t __divmoddi4(int64_t dividend, int64_t divisor, int64_t* remainder) {
    return with_remainder(dividend, divisor, remainder);
}
int64_t __divdi3(int64_t dividend, int64_t divisor) { return quotient_of(dividend, divisor); }
int64_t __moddi3(int64_t dividend, int64_t divisor) { return remainder_of(dividend, divisor); }

int __popcountsi2(uint32_t value) { return popcount32(value); }

int __popcountdi2(uint64_t value) {
    return popcount32(static_cast<uint32_t>(value)) +
           popcount32(static_cast<uint32_t>(value >> 32));
}

// Counts from the lowest set bit; the 32-bit counts GCC emits inline.
int __ctzdi2(uint64_t value) {
    const auto low = static_cast<uint32_t>(value);
    return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<uint32_t>(value >> 32));
}

int __ffsdi2(int64_t value) { return value == 0 ? 0 : __ctzdi2(static_cast<uint64_t>(value)) + 1; }

// Redundant sign bits: the leading bits equal to the sign bit, less the sign
// bit itself, counted as leading zeros once a negative value is inverted.
int __clrsbsi2(int32_t value) {
    const auto bits = static_cast<uint32_t>(value < 0 ? ~value : value);
    return bits == 0 ? 31 : __builtin_clz(bits) - 1;
}

int __clrsbdi2(int64_t value) {
    const auto bits = static_cast<uint64_t>(value < 0 ? ~value : value);
    const auto high = static_cast<uint32_t>(bits >> 32);
    if (high != 0) return __builtin_clz(high) - 1;
    const auto low = static_cast<uint32_t>(bits);
    return low == 0 ? 63 : 31 + __builtin_clz(low);
}

}  // extern "C"
