/*
 * Carries the processor's interrupt-flag, halt and port instructions over to the simulated PC.
 * interrupt_flag_instruction reads the opcode from guest memory before the processor runs it and
 * makes the matching call, while port_in and port_out receive port and size already decoded.
 * Interrupt and port calls go through guarded; what cannot be served ends the run as a fault.
 */
#include "platform/emu/processor_services.h"

#include <stdio.h>

#include <rmkit/platform/pc_map.h>

namespace rmkit::emu::detail {

namespace {

constexpr uint8_t opcode_cli = 0xFA;
constexpr uint8_t opcode_sti = 0xFB;
constexpr uint8_t opcode_pushf = 0x9C;
constexpr uint8_t opcode_popf = 0x9D;
constexpr uint8_t opcode_hlt = 0xF4;

bool is_prefix(uint8_t byte) {
    switch (byte) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
        return true;
    default:
        return false;
    }
}

// "IN of 2 bytes from port 0061h is not provided (at 0192:0100)"
void wider_than_a_byte(Guest& guest, const char* instruction, const char* way, int size, uint32_t port) {
    char text[80];
    snprintf(text, sizeof text, "%s of %d bytes %s port %04Xh is not provided (at ", instruction, size, way, port);
    guest.run.end_with(RunEnd::fault, Fault::unsupported, text + guest.run.where() + ")");
}

// HLT waits for the next interrupt: with interrupts on, the timer's next
// tick, after which the program runs on past it (the engine stops at the
// halt and runs on); with them off none comes, and a PC would hang.
void halt(Guest& guest) {
    Registers& r = guest.registers;
    if ((r.flags() & pc::flags_interrupt_enable) == 0) {
        guest.run.end_with(RunEnd::fault, Fault::exception,
                           "HLT with interrupts off at " + guest.run.where() + ", which would hang the PC");
        return;
    }
    devices::VirtualClock& clock = guest.pc.clock();
    // The clock jumps by the time left: with the next tick at 50,000,000 ns and the clock at
    // 40,000,000, it advances 10,000,000.
    clock.advance(guest.pc.timer().next_tick_ns() - clock.now_ns());
    guest.run.halt();
}

}  // namespace

void interrupt_flag_instruction(Guest& guest, uint32_t address) {
    uint8_t opcode = guest.memory.byte(address);
    // Prefixes may stand before the opcode, so 66 9D is still taken as POPF. After four of them
    // the search stops, and a fifth falls to the default case, which does nothing.
    for (int skipped = 0; skipped < 4 && is_prefix(opcode); ++skipped) opcode = guest.memory.byte(++address);
    sim::SimPc& pc = guest.pc;
    switch (opcode) {
    case opcode_cli:
        guarded(guest.run, pc, [&] { pc.interrupts_off(); });
        break;
    case opcode_sti:
        guarded(guest.run, pc, [&] { pc.interrupts_on(); });
        break;
    case opcode_pushf:
        guarded(guest.run, pc, [&] { pc.flags_word(); });
        break;
    case opcode_popf: {
        Registers& r = guest.registers;
        // POPF has not run yet, so the flags it will load are still the word at SS:SP.
        const uint16_t top = guest.memory.word(r.get(Reg::ss), r.get(Reg::sp));
        const bool was_on = (r.flags() & pc::flags_interrupt_enable) != 0;
        const bool turns_on = (top & pc::flags_interrupt_enable) != 0;
        // A POPF that leaves the interrupt flag as it was makes no call to the PC.
        if (was_on != turns_on) guarded(guest.run, pc, [&] { turns_on ? pc.interrupts_on() : pc.interrupts_off(); });
        break;
    }
    case opcode_hlt:
        halt(guest);
        break;
    default:
        break;
    }
}

uint32_t port_in(Guest& guest, uint32_t port, int size) {
    if (guest.run.ended()) return 0;
    // A word access such as IN AX, DX ends the run as unsupported, and the 0 returned is just a
    // filler.
    if (size != 1) {
        wider_than_a_byte(guest, "IN", "from", size, port);
        return 0;
    }
    return guarded(guest.run, guest.pc, [&]() -> uint32_t { return guest.pc.port_in(static_cast<uint16_t>(port)); });
}

void port_out(Guest& guest, uint32_t port, int size, uint32_t value) {
    if (guest.run.ended()) return;
    if (size != 1) {
        wider_than_a_byte(guest, "OUT", "to", size, port);
        return;
    }
    guarded(guest.run, guest.pc,
            [&] { guest.pc.port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value)); });
}

}  // namespace rmkit::emu::detail
