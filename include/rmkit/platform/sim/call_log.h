// The record of every platform call a simulated PC has served, in order.
#pragma once

#include <stdint.h>

#include <array>

namespace rmkit::sim {

enum class Op : uint8_t {
    char_out,
    handle_read,   // handle_read_checked as well: both are the one DOS service
    handle_write,
    terminate,
    key_ready,
    key_read,
    cursor_set,
    window_blank,
    bda_byte,
    bda_dword,
    port_in,
    port_out,
    interrupts_off,
    interrupts_on,
    io_pause,
    mem_byte,
    flags_word,
    data_segment,
    command_tail,
};

// Set in a handle_read call's result when the service failed (DOS's carry
// flag), whichever of the two read operations asked for it.
inline constexpr uint32_t failed_bit = uint32_t{1} << 16;

struct Call {
    Op op;
    // The arguments in the order the operation takes them, unused ones 0:
    // char_out {character}, handle_read/handle_write {handle, count},
    // terminate {code}, cursor_set {page, row, column}, window_blank {lines,
    // attribute, top, left, bottom, right}, bda_byte/bda_dword {offset},
    // port_in {port}, port_out {port, value}, mem_byte {segment, offset}.
    std::array<uint16_t, 6> args{};
    // What the call returned (a key code, a byte, a count, a bool as 0/1,
    // the command tail's length; for handle_read the count or the error
    // code, with failed_bit set when the service failed).
    uint32_t result = 0;
    // For char_out and handle_write: where the bytes the call wrote start in
    // the output transcript.
    uint32_t bytes_at = 0;
};

}  // namespace rmkit::sim
