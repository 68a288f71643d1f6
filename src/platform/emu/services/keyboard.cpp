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
        r.set_flag(pc::flags_zero, waiting == WaitingKey::none);
        return;
    }
    case pc::kbd_shift_flags: {
        // The BIOS answers from its data area, where its keyboard interrupt
        // keeps the shift keys; a scripted key is typed with none held, so
        // the byte is what the machine started with unless it was set there.
        guest.pc.begin_service(sim::Op::kbd_shift_flags);
        const uint8_t flags = guest.pc.memory().read(SegAddr{pc::bios_data_segment, pc::bda_shift_flags});
        r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), flags));
        guest.pc.log_service({}, flags);
        return;
    }
    // The enhanced functions report every key, the ones 00h and 01h drop too.
    case pc::kbd_read_enhanced: {
        guest.pc.begin_service(sim::Op::kbd_read_enhanced);
        const KeyCode key = guest.pc.wait_for_key();
        r.set(Reg::ax, key.value);
        guest.pc.log_service({}, key.value);
        return;
    }
    case pc::kbd_status_enhanced: {
        guest.pc.begin_service(sim::Op::kbd_status_enhanced);
        const std::optional<KeyCode> key = guest.pc.look_for_key(false);
        if (key) r.set(Reg::ax, key->value);
        r.set_flag(pc::flags_zero, !key);
        guest.pc.log_service({}, key ? key->value : UINT32_MAX);
        return;
    }
    default:
        not_provided(guest, pc::keyboard_interrupt, function);
    }
}

}  // namespace rmkit::emu::detail
