// INT 21h's memory functions over conventional memory as DOS keeps it.
#include "platform/emu/services/dos_services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

// Carry clear and AX the segment, or carry set, AX the error and, for too
// little memory, BX the largest size there is room for.
void answer(Guest& guest, const MemoryAnswer& result, bool segment_in_ax) {
    Registers& r = guest.registers;
    r.set_flag(pc::flags_carry, result.error != 0);
    if (result.error == 0) {
        if (segment_in_ax) r.set(Reg::ax, result.value);
        return;
    }
    r.set(Reg::ax, result.error);
    if (result.error == pc::dos_error_insufficient_memory) r.set(Reg::bx, result.value);
}

void log(Guest& guest, std::array<uint16_t, 6> words, const MemoryAnswer& result) {
    if (result.error) return guest.pc.log_service_failure(words, result.error);
    guest.pc.log_service(words, result.value);
}

}  // namespace

bool serve_dos_memory(Guest& guest, uint8_t function) {
    Registers& r = guest.registers;
    DosMemory& memory = guest.dos.memory();
    switch (function) {
    case pc::dos_allocate: {
        guest.pc.begin_service(Op::dos_allocate);
        const uint16_t paragraphs = r.get(Reg::bx);
        const MemoryAnswer result = memory.allocate(paragraphs);
        answer(guest, result, true);
        log(guest, {paragraphs}, result);
        return true;
    }
    case pc::dos_free: {
        guest.pc.begin_service(Op::dos_free);
        const uint16_t segment = r.get(Reg::es);
        const uint16_t error = memory.free(segment);
        answer(guest, {error, 0}, false);
        log(guest, {segment}, {error, 0});
        return true;
    }
    case pc::dos_resize: {
        guest.pc.begin_service(Op::dos_resize);
        const uint16_t segment = r.get(Reg::es);
        const uint16_t paragraphs = r.get(Reg::bx);
        const MemoryAnswer result = memory.resize(segment, paragraphs);
        answer(guest, result, false);
        log(guest, {segment, paragraphs}, {result.error, 0});
        return true;
    }
    default:
        return false;
    }
}

}  // namespace rmkit::emu::detail
