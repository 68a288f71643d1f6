// The BIOS's equipment list and memory size, and DOS's idle call, fast
// console output and multiplex interrupt.
#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

// One diskette drive (bit 0) and an 80-column colour adapter (bits 4-5 = 10b).
constexpr uint16_t equipment_list = 0x0001 | 0x0020;
constexpr uint16_t conventional_kib = 640;
constexpr uint8_t not_installed = 0x00;   // INT 2Fh's AL for an installation check

}  // namespace

void serve_machine(Guest& guest, uint8_t number) {
    Registers& r = guest.registers;
    switch (number) {
    case pc::equipment_interrupt:
        guest.pc.begin_service(Op::equipment);
        r.set(Reg::ax, equipment_list);
        guest.pc.log_service({}, equipment_list);
        return;
    case pc::memory_size_interrupt:
        guest.pc.begin_service(Op::memory_size);
        r.set(Reg::ax, conventional_kib);
        guest.pc.log_service({}, conventional_kib);
        return;
    case pc::dos_idle_interrupt:
        guest.pc.begin_service(Op::dos_idle);
        guest.pc.log_service({}, 0);
        return;
    case pc::dos_fast_out_interrupt:
        // The console device's own output: on the screen, not standard output.
        guest.pc.begin_service(Op::dos_fast_out);
        guest.pc.screen().put(low(r.get(Reg::ax)));
        guest.pc.log_service({low(r.get(Reg::ax))}, 0);
        return;
    default: {
        // Nothing is installed: every installation check says so, AX kept otherwise.
        guest.pc.begin_service(Op::multiplex);
        const uint16_t ax = r.get(Reg::ax);
        if (low(ax) == 0) r.set(Reg::ax, pc::word_of(high(ax), not_installed));
        guest.pc.log_service({ax}, low(r.get(Reg::ax)));
        return;
    }
    }
}

}  // namespace rmkit::emu::detail
