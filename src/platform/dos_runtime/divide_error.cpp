// The processor's divide error (INT 0: DIV or IDIV by zero, or a quotient
// too large, as INT32_MIN / -1): DOS leaves its vector at a handler that
// typically hangs the machine, so the runtime points it at its own for the
// program's lifetime.
#include <stdint.h>

#include <rmkit/diag/hex.h>
#include <rmkit/platform/pc_map.h>

#include "platform/pc_services.h"
#include "platform/dos_runtime/runtime.h"

// The handler's entry (start.S), which passes on the faulting CS:IP.
extern "C" void rmkit_divide_error_entry();

namespace rmkit::dos {

namespace {

// The vector found at start-up: offset, then segment, as the processor
// reads a vector. In the initialised data, below the BSS, so that a stack
// overflow running into the BSS before it is noticed cannot reach it.
[[gnu::section(".data.original_divide_error")]] uint16_t original_vector[2];

constexpr uint16_t get_vector = pc::word_of(pc::dos_get_vector, pc::divide_error_interrupt);
constexpr uint16_t set_vector = pc::word_of(pc::dos_set_vector, pc::divide_error_interrupt);

}  // namespace

// DS, which fn 25h takes the handler's segment from, is the program's.
void install_divide_error() {
    asm volatile("int $0x21\n\t"
                 "movw %%bx, %0\n\t"
                 "movw %%es, %1\n\t"
                 "pushw %%ds\n\t"
                 "popw %%es\n\t"
                 "movw %3, %%ax\n\t"
                 "int $0x21"
                 : "=m"(original_vector[0]), "=m"(original_vector[1])
                 : "a"(get_vector), "i"(set_vector),
                   "d"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&rmkit_divide_error_entry)))
                 : "ebx", "memory");
}

void restore_divide_error() {
    asm volatile("pushw %%ds\n\t"
                 "ldsw %0, %%dx\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 :
                 : "m"(original_vector), "a"(set_vector)
                 : "edx", "memory");
}

}  // namespace rmkit::dos

namespace {
char divide_message[] = "divide error at ssss:oooo\r\n";
constexpr uint16_t segment_at = sizeof "divide error at";   // the blank after it included
constexpr uint16_t offset_at = segment_at + 5;
}  // namespace

// Called by the handler's entry with the address of the division.
extern "C" [[noreturn]] void rmkit_report_divide_error(uint16_t segment, uint16_t offset) {
    rmkit::cvt_hex16(segment, divide_message + segment_at);
    rmkit::cvt_hex16(offset, divide_message + offset_at);
    // Over the NULs the digits end with.
    divide_message[offset_at - 1] = ':';
    divide_message[offset_at + 4] = '\r';
    rmkit::dos::abort_with(divide_message);
}
