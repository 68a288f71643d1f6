#include "platform/emu/interrupts.h"

#include <stdio.h>

#include <initializer_list>
#include <string>

#include <rmkit/platform/pc_map.h>

#include "platform/emu/services/services.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint32_t dos_handlers_begin = SegAddr{dos_handler_segment, 0}.linear();
constexpr uint32_t dos_handlers_end = dos_handlers_begin + 4 * 256;

const char* exception_name(uint32_t vector) {
    switch (vector) {
    case 0: return "divide error";
    case 1: return "debug exception";
    case 3: return "breakpoint";
    case 4: return "overflow";
    case 5: return "bound range exceeded";
    case 6: return "invalid opcode";
    case 7: return "no coprocessor";
    case 8: return "double fault";
    case 12: return "stack fault";
    case 13: return "general protection fault";
    default: return "processor exception";
    }
}

StopSignal signal_of_exception(uint32_t vector) {
    switch (vector) {
    case 0: return StopSignal::arithmetic;
    case 6: return StopSignal::illegal;
    default: return StopSignal::segmentation;
    }
}

// As the processor enters an interrupt handler: FLAGS, CS and the offset to
// return to pushed, interrupts and single steps off.
void enter_handler(Guest& guest, uint32_t handler, uint16_t return_offset) {
    Registers& r = guest.registers;
    const uint32_t flags = r.flags();
    const uint16_t ss = r.get(Reg::ss);
    auto sp = r.get(Reg::sp);
    for (const uint16_t word : {static_cast<uint16_t>(flags), r.get(Reg::cs), return_offset}) {
        sp = static_cast<uint16_t>(sp - 2);
        guest.memory.set_word(ss, sp, word);
    }
    r.set(Reg::sp, sp);
    r.set_flags(flags & ~(pc::flags_interrupt_enable | pc::flags_trap));
    r.set(Reg::cs, static_cast<uint16_t>(handler >> 16));
    r.set(Reg::ip, static_cast<uint16_t>(handler));
}

}  // namespace

void deliver_interrupt(Guest& guest, uint8_t number) {
    // An INT instruction leaves IP past itself; an exception at the
    // instruction that raised it.
    const uint32_t current = guest.run.current();
    const bool instruction = current + 2 <= megabyte && guest.memory.ram()[current] == pc::int_opcode &&
                             guest.memory.ram()[current + 1] == number;
    if (const std::optional<uint32_t>& handler = guest.dos.program_vector(number)) {
        if (!instruction) {
            char text[80];
            snprintf(text, sizeof text, "%s (INT %02Xh) at ", exception_name(number), number);
            guest.run.note_handled_exception(text + guest.run.where() + " (the program's handler took it)" +
                                             guest.run.source_place());
            guest.run.signal_caught(signal_of_exception(number));
            if (guest.run.ended()) return;
        }
        const auto offset = static_cast<uint16_t>(current - SegAddr{guest.registers.get(Reg::cs), 0}.linear());
        enter_handler(guest, *handler, static_cast<uint16_t>(offset + (instruction ? 2 : 0)));
        return;
    }
    if (!instruction) {
        char text[80];
        snprintf(text, sizeof text, "%s (INT %02Xh) at ", exception_name(number), number);
        guest.run.fault_at(Fault::exception, text + guest.run.where(), signal_of_exception(number));
        return;
    }
    guarded(guest.run, guest.pc, [&] { serve_interrupt(guest, number); });
}

// As IRET, but with the carry and zero flags the service gives.
void serve_as_dos_handler(Guest& guest, uint8_t number) {
    guarded(guest.run, guest.pc, [&] { serve_interrupt(guest, number); });
    if (guest.run.ended()) return;
    Registers& r = guest.registers;
    const uint16_t ss = r.get(Reg::ss);
    const uint16_t sp = r.get(Reg::sp);
    auto stacked = [&](uint16_t at) { return guest.memory.word(ss, static_cast<uint16_t>(sp + at)); };
    const uint32_t results = carry_flag | zero_flag;
    r.set_flags((r.flags() & results) | (stacked(4) & ~results));
    r.set(Reg::ip, stacked(0));
    r.set(Reg::cs, stacked(2));
    r.set(Reg::sp, static_cast<uint16_t>(sp + 6));
}

std::optional<uint8_t> dos_handler_at(uint32_t address) {
    if (address < dos_handlers_begin || address >= dos_handlers_end || address % 4 != 0) return std::nullopt;
    return static_cast<uint8_t>((address - dos_handlers_begin) / 4);
}

}  // namespace rmkit::emu::detail
