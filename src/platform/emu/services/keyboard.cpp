// INT 16h: the BIOS's keyboard functions.
#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

void serve_keyboard(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t function = high(r.get(Reg::ax));
    switch (function) {
    case pc::kbd_read:
        r.set(Reg::ax, guest.pc.key_read().value);
        return;
    case pc::kbd_status: {
        const WaitingKey waiting = guest.pc.key_ready();
        if (waiting != WaitingKey::none) r.set(Reg::ax, key_of(waiting).value);
        r.set_flag(zero_flag, waiting == WaitingKey::none);
        return;
    }
    default:
        not_provided(guest, pc::keyboard_interrupt, function);
    }
}

}  // namespace rmkit::emu::detail
