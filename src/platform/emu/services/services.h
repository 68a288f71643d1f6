// The DOS and BIOS services a .COM asks for with INT, each answered by the
// simulated PC's platform call of the same service: one file for each
// interrupt, each serving its functions from the registers as the program
// left them.
#pragma once

#include <stdint.h>

#include <optional>

#include "platform/emu/guest.h"

namespace rmkit::emu::detail {

// Serves INT `number`; a service or function the runner does not provide
// ends the run as a fault.
void serve_interrupt(Guest& guest, uint8_t number);

// Ends the run: INT `number` (function `function`, when given) is not provided.
void not_provided(Guest& guest, uint8_t number, std::optional<uint8_t> function);

void serve_dos(Guest& guest);            // INT 21h
void serve_keyboard(Guest& guest);       // INT 16h
void serve_video(Guest& guest);          // INT 10h
// The video mode the BIOS leaves in its data area at start: 80 x 25 colour text.
void start_video(sim::SimPc& pc);
void serve_time_of_day(Guest& guest);    // INT 1Ah
// INT 11h, 12h, 28h, 29h and 2Fh: what the BIOS and DOS answer of the machine.
void serve_machine(Guest& guest, uint8_t number);

// INT 21h's file functions; false for a function that is none of them.
bool serve_dos_file(Guest& guest);

}  // namespace rmkit::emu::detail
