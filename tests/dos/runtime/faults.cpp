#include "dos/runtime/faults.h"

#include <stdint.h>

#include <rmkit/console/console.h>
#include <rmkit/diag/hex.h>
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

// The runtime's guard band, which com.ld places right below the stack, and
// its top word.
extern "C" volatile uint16_t __stack_guard_band[];
extern "C" volatile uint16_t __stack_guard;

namespace rmkit::dostest {
namespace {

// Read at run time, so the compiler divides by them.
volatile uint32_t zero = 0;
volatile int32_t most_negative = INT32_MIN;
volatile int32_t minus_one = -1;
volatile uint32_t quotient;

void write_word(uint16_t value) {
    char digits[5];
    cvt_hex16(value, digits);
    con_write_text(digits);
}

// "at CS:offset" of `function`, which the divide error's report must fall in.
void show_place(void (*function)()) {
    uint16_t cs;
    asm("movw %%cs, %0" : "=r"(cs));
    con_write_text("at ");
    write_word(cs);
    con_write_text(":");
    write_word(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(function)));
    con_write_text("\r\n");
}

[[gnu::noinline]] void divide16_by_zero() {
    uint16_t ax = 1;
    uint16_t dx = 0;
    asm volatile("divw %2" : "+a"(ax), "+d"(dx) : "r"(static_cast<uint16_t>(zero)));
}

[[gnu::noinline]] void divide32_by_zero() { quotient = 0x12345678u / zero; }

[[gnu::noinline]] void divide_most_negative_by_minus_one() {
    quotient = static_cast<uint32_t>(most_negative / minus_one);
}

void divide(void (*function)()) {
    show_place(function);
    function();
    con_write_text("no divide error\r\n");
}

// Frames of written bytes down past the guard; at the deepest, a DOS call
// or none.
[[gnu::noinline]] uint8_t fill_stack(bool then_write) {
    volatile uint8_t frame[16];
    for (volatile uint8_t& byte : frame) byte = 0x2A;
    if (reinterpret_cast<uintptr_t>(&frame[0]) > reinterpret_cast<uintptr_t>(&__stack_guard))
        return static_cast<uint8_t>(fill_stack(then_write) + frame[0]);
    if (then_write) con_write_text("written past the stack\r\n");
    return frame[0];
}

// Waits at the deepest frame for the timer's second tick, without a DOS
// call, as a long computation would; a runtime that looks at the stack on
// each tick ends the program at the first.
void wait_two_ticks() {
    const uint32_t start = platform().bda_dword(pc::bda_tick_count);
    while (platform().bda_dword(pc::bda_tick_count) - start < 2) {
    }
}

// A deep recursion that calls no DOS function: 400 frames of 64 bytes (the
// frame, two arguments and the return address), far past the stack's
// bottom. The deepest frame's address comes back up, so the compiler keeps
// every frame.
[[gnu::noinline]] uintptr_t recurse(uint16_t depth, volatile uint8_t* above, bool then_wait) {
    volatile uint8_t frame[52];
    frame[0] = above[0];
    if (depth == 0) {
        if (then_wait) wait_two_ticks();
        return reinterpret_cast<uintptr_t>(&frame[0]);
    }
    return recurse(static_cast<uint16_t>(depth - 1), frame, then_wait) + frame[0] - above[0];
}

void recurse_deep(bool then_wait) {
    volatile uint8_t start[1] = {0};
    recurse(399, start, then_wait);
}

// The waiting recursion came back: the guard band is cleared, so that the
// end does not notice the overflow the ticks missed.
void report_missed_ticks() {
    for (volatile uint16_t* word = __stack_guard_band; word <= &__stack_guard; ++word) *word = 0;
    con_write_text("the ticks missed the overflow\r\n");
}

}  // namespace

void run_fault(char letter) {
    switch (letter) {
    case 'w':
        divide(divide16_by_zero);
        break;
    case 'l':
        divide(divide32_by_zero);
        break;
    case 'm':
        divide(divide_most_negative_by_minus_one);
        break;
    case 'k':
        fill_stack(true);
        break;
    case 'e':
        fill_stack(false);
        break;
    case 'q':
        recurse_deep(false);
        break;
    case 't':
        recurse_deep(true);
        report_missed_ticks();
        break;
    }
}

}  // namespace rmkit::dostest
