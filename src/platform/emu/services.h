// The DOS and BIOS services a .COM asks for with INT, each answered by the
// simulated PC's platform call of the same service.
#pragma once

#include <stdint.h>

namespace rmkit::emu::detail {

class Machine;

// Serves INT `number` with the registers as the program left them; a
// service or function the runner does not provide ends the run as a fault.
void serve_interrupt(Machine& machine, uint8_t number);

}  // namespace rmkit::emu::detail
