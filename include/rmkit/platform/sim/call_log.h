// The record of every platform call a simulated PC has served, in order.
#pragma once

#include <stdint.h>

#include <array>

namespace rmkit::sim {

// The platform's operations, in the list's order; a variant's calls are
// logged as those of the operation it varies (handle_read_checked's as
// handle_read's).
enum class Op : uint8_t {
#define RMKIT_PLATFORM_OP(name, ...) name,
#define RMKIT_PLATFORM_VARIANT_OP(...)
#include <rmkit/platform/operations.def>
    // The services of DOS and the BIOS that only the CPU emulator's guest asks for.
#define RMKIT_SERVICE(name, cost, words, shown, output) name,
#include <rmkit/platform/sim/services.def>
};

struct Call {
    Op op;
    // The words of the arguments operations.def names for the operation,
    // in its order; unused ones 0.
    // The services' words are in services.def.
    std::array<uint16_t, 6> args{};
    // What operations.def has the log keep of the result (a key code, a
    // byte, a count, a bool as 0/1, the command tail's length), or for a
    // call that failed DOS's error code; 0 for an operation that shows
    // none, or that ended the run.
    uint32_t result = 0;
    // The service failed (DOS's carry flag), whichever way the program asked
    // for it: `result` is DOS's error code.
    bool failed = false;
    // For char_out, handle_write and the services that write to standard
    // output: where the bytes the call wrote start in the output transcript.
    uint32_t bytes_at = 0;
};

}  // namespace rmkit::sim
