// Interrupts as the processor and DOS deliver them: to the handler a
// program set, else to the service the runner stands in for; a processor
// exception no handler takes ends the run.
#pragma once

#include <stdint.h>

#include "platform/emu/guest.h"

namespace rmkit::emu::detail {

// INT `number` raised at the instruction running (an INT instruction or an
// exception).
void deliver_interrupt(Guest& guest, uint8_t number);

// DOS raises INT `number` inside the service a program asked for (INT 23h
// on a Ctrl-C it reads): to the program's handler, entered with a frame
// that returns to the INT that asked, so that its IRET makes the call
// again, as DOS does; else DOS's own handler's service.
void raise_in_service(Guest& guest, uint8_t number);

// Execution reached DOS's handler for `number`: a program that chains to
// the handler a vector held before it. The service, then the return to the
// INT's caller.
void serve_as_dos_handler(Guest& guest, uint8_t number);

// DOS's handlers lie one double word apart: the handler for the instruction
// at `address`, if it is one.
std::optional<uint8_t> dos_handler_at(uint32_t address);

}  // namespace rmkit::emu::detail
