// How a .COM program reaches each platform operation on the emulator, and
// so which of a source's calls its binary's run shows too. Every operation
// of the list has its line here: one added to the list and not here fails
// the build with its name.
#pragma once

#include <rmkit/platform/sim/call_log.h>

namespace rmkit::emu::detail {

enum class Reach : uint8_t {
    interrupt,       // INT 21h, 16h or 10h, served in services/
    instruction,     // IN, OUT, CLI, STI or PUSHF
    bios_data_read,  // a read of segment 40h
    unseen,          // the binary does it itself: nothing the emulator sees
    not_listed,      // an operation this table does not know
};

constexpr Reach reach_of(sim::Op op) {
    using sim::Op;
    switch (op) {
    case Op::char_out:
    case Op::handle_read:
    case Op::handle_write:
    case Op::terminate:
    case Op::key_ready:
    case Op::key_read:
    case Op::cursor_set:
    case Op::window_blank:
    case Op::handle_create:
    case Op::handle_open:
    case Op::handle_close:
    case Op::handle_seek:
    case Op::handle_date:
    case Op::path_delete:
    case Op::path_rename:
    case Op::path_attributes:
    case Op::find_first:
    case Op::find_next:
        return Reach::interrupt;
    case Op::port_in:
    case Op::port_out:
    case Op::interrupts_off:
    case Op::interrupts_on:
    case Op::flags_word:
        return Reach::instruction;
    case Op::bda_byte:
    case Op::bda_dword:
        return Reach::bios_data_read;
    // Its own memory, its data segment and its command tail a binary reads
    // with ordinary instructions, writes video memory so too, and it pauses
    // with jumps.
    case Op::mem_byte:
    case Op::video_cell_set:
    case Op::data_segment:
    case Op::command_tail:
    case Op::io_pause:
        return Reach::unseen;
    default:   // the services beyond the list, served in services/ themselves
        return Reach::not_listed;
    }
}

#define RMKIT_PLATFORM_OP(name, ...)                                \
    static_assert(reach_of(sim::Op::name) != Reach::not_listed,     \
                  "the emulator does not say how a .COM reaches the platform operation " #name);
#define RMKIT_PLATFORM_VARIANT_OP(...)   // reached as the operation it varies
#include <rmkit/platform/operations.def>

}  // namespace rmkit::emu::detail
