/*
 * Routes an INT by its number to the handler for it, and ends the run as a fault when no handler
 * takes the number. The handlers read their function and arguments from the guest's registers;
 * serve_machine answers several interrupts, so it is given the number as well. A handler that
 * lacks a function ends the run through not_provided too.
 */
#include "platform/emu/services/services.h"

#include <stdio.h>

#include <string>

#include "platform/pc_services.h"

namespace rmkit::emu::detail {

void not_provided(Guest& guest, uint8_t number, std::optional<uint8_t> function) {
    char text[64];
    if (function) {
        // For keyboard function 05h this gives "INT 16h function 05h is not provided (at "; the
        // place and the closing bracket are added below.
        snprintf(text, sizeof text, "INT %02Xh function %02Xh is not provided (at ", number, *function);
    } else {
        snprintf(text, sizeof text, "INT %02Xh is not provided (at ", number);
    }
    guest.run.end_with(RunEnd::fault, Fault::unsupported, text + guest.run.where() + ")");
}

void serve_interrupt(Guest& guest, uint8_t number) {
    switch (number) {
    case pc::dos_end_interrupt:
    case pc::dos_break_interrupt:   // DOS's own handler ends the program as INT 20h does
        guest.pc.terminate(0);
    case pc::dos_interrupt:
        serve_dos(guest);
        return;
    case pc::keyboard_interrupt:
        serve_keyboard(guest);
        return;
    case pc::video_interrupt:
        serve_video(guest);
        return;
    case pc::time_interrupt:
        serve_time_of_day(guest);
        return;
    case pc::single_step_interrupt:
    case pc::breakpoint_interrupt:
    case pc::overflow_interrupt:
        return;   // DOS's handlers: a bare IRET
    case pc::equipment_interrupt:
    case pc::memory_size_interrupt:
    case pc::dos_idle_interrupt:
    case pc::dos_fast_out_interrupt:
    case pc::multiplex_interrupt:
        serve_machine(guest, number);
        return;
    default:
        not_provided(guest, number, std::nullopt);
    }
}

}  // namespace rmkit::emu::detail
