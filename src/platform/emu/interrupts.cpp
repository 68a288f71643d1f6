#include "platform/emu/interrupts.h"

#include <stdio.h>

#include <initializer_list>
#include <string>

#include <rmkit/platform/pc_map.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint8_t opcode_int3 = 0xCC;
constexpr uint8_t opcode_into = 0xCE;
constexpr uint8_t single_step_vector = pc::single_step_interrupt;
constexpr uint8_t breakpoint_vector = pc::breakpoint_interrupt;
constexpr uint8_t overflow_vector = pc::overflow_interrupt;

// DOS's handlers of the single step, the breakpoint and the overflow are a
// bare IRET: the program runs on.
bool returns_at_once(uint8_t number) {
    return number == single_step_vector || number == breakpoint_vector || number == overflow_vector;
}
constexpr uint32_t dos_handlers_begin = SegAddr{dos_handler_segment, 0}.linear();
constexpr uint32_t dos_handlers_end = dos_handlers_begin + dos_handlers_bytes;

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

// FLAGS, CS and the offset to return to pushed as the processor pushes
// them: the stack pointer they leave.
uint16_t push_frame(Guest& guest, uint16_t return_offset) {
    Registers& r = guest.registers;
    const uint16_t ss = r.get(Reg::ss);
    auto sp = r.get(Reg::sp);
    for (const uint16_t word : {static_cast<uint16_t>(r.flags()), r.get(Reg::cs), return_offset}) {
        sp = static_cast<uint16_t>(sp - 2);
        guest.memory.set_word(ss, sp, word);
    }
    return sp;
}

// As the processor enters an interrupt handler: the frame pushed,
// interrupts and single steps off.
void enter_handler(Guest& guest, uint32_t handler, uint16_t return_offset) {
    Registers& r = guest.registers;
    const uint32_t flags = r.flags();
    r.set(Reg::sp, push_frame(guest, return_offset));
    r.set_flags(flags & ~uint32_t{pc::flags_interrupt_enable | pc::flags_trap});
    r.set(Reg::cs, static_cast<uint16_t>(handler >> 16));
    r.set(Reg::ip, static_cast<uint16_t>(handler));
}

// Between the writes of a vector's two words a PC's processor would go to
// their mix, an address no one set: the run ends there instead.
bool through_half_written(Guest& guest, uint8_t number) {
    if (!guest.dos.half_written(number)) return false;
    char text[112];
    const uint32_t mixed = guest.dos.vector(number);
    snprintf(text, sizeof text, "INT %02Xh through its vector written in part (%04X:%04X, one word not yet) at ",
             number, mixed >> 16, mixed & 0xFFFF);
    guest.run.fault_at(Fault::exception, text + guest.run.where(), StopSignal::segmentation);
    return true;
}

uint16_t offset_in_cs(const Guest& guest, uint32_t linear) {
    return static_cast<uint16_t>(linear - SegAddr{guest.registers.get(Reg::cs), 0}.linear());
}

}  // namespace

void deliver_interrupt(Guest& guest, uint8_t number) {
    // INT n, INT3 and INTO ask for their interrupt and return past
    // themselves; a trap (the single step's) returns past the instruction
    // it followed; a fault returns to the instruction that raised it.
    const uint32_t current = guest.run.current();
    const uint8_t opcode = guest.memory.byte(current);
    const uint8_t length = opcode == pc::int_opcode && guest.memory.byte(current + 1) == number ? 2
                           : (opcode == opcode_int3 && number == breakpoint_vector) ||
                                     (opcode == opcode_into && number == overflow_vector)
                               ? 1
                               : 0;
    const bool instruction = length != 0;
    const uint16_t offset = offset_in_cs(guest, current);
    const uint16_t return_offset = number == single_step_vector && !instruction
                                       ? guest.registers.get(Reg::ip)
                                       : static_cast<uint16_t>(offset + length);
    if (through_half_written(guest, number)) return;
    if (const std::optional<uint32_t> handler = guest.dos.program_vector(number)) {
        if (!instruction && number != single_step_vector) {
            char text[80];
            snprintf(text, sizeof text, "%s (INT %02Xh) at ", exception_name(number), number);
            guest.run.note_handled_exception(text + guest.run.where() + " (the program's handler took it)" +
                                             guest.run.source_place());
            guest.run.signal_caught(signal_of_exception(number));
            if (guest.run.ended()) return;
        }
        enter_handler(guest, *handler, return_offset);
        return;
    }
    if (!instruction && !returns_at_once(number)) {
        char text[80];
        snprintf(text, sizeof text, "%s (INT %02Xh) at ", exception_name(number), number);
        guest.run.fault_at(Fault::exception, text + guest.run.where(), signal_of_exception(number));
        return;
    }
    // The frame the processor pushes for DOS's handler, which IRET takes again.
    push_frame(guest, return_offset);
    guarded(guest.run, guest.pc, [&] { serve_interrupt(guest, number); });
}

void raise_in_service(Guest& guest, uint8_t number) {
    if (through_half_written(guest, number)) return;
    const std::optional<uint32_t> handler = guest.dos.program_vector(number);
    if (!handler) {
        serve_interrupt(guest, number);
        return;
    }
    enter_handler(guest, *handler, offset_in_cs(guest, guest.run.current()));
}

// As IRET, but with the carry and zero flags the service gives; none when
// the service went to a handler of the program's instead.
void serve_as_dos_handler(Guest& guest, uint8_t number) {
    Registers& r = guest.registers;
    const uint32_t at = SegAddr{r.get(Reg::cs), r.get(Reg::ip)}.linear();
    guarded(guest.run, guest.pc, [&] { serve_interrupt(guest, number); });
    if (guest.run.ended() || SegAddr{r.get(Reg::cs), r.get(Reg::ip)}.linear() != at) return;
    const uint16_t ss = r.get(Reg::ss);
    const uint16_t sp = r.get(Reg::sp);
    auto stacked = [&](uint16_t at) { return guest.memory.word(ss, static_cast<uint16_t>(sp + at)); };
    const uint32_t results = pc::flags_carry | pc::flags_zero;
    r.set_flags((r.flags() & results) | (stacked(4) & ~results));
    r.set(Reg::ip, stacked(0));
    r.set(Reg::cs, stacked(2));
    r.set(Reg::sp, static_cast<uint16_t>(sp + 6));
}

std::optional<uint8_t> dos_handler_at(uint32_t address) {
    if (address < dos_handlers_begin || address >= dos_handlers_end || address % vector_bytes != 0) return std::nullopt;
    return static_cast<uint8_t>((address - dos_handlers_begin) / vector_bytes);
}

}  // namespace rmkit::emu::detail
