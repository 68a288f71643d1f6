// The instructions that reach the simulated PC without an INT: IN and OUT
// are its port_in and port_out; CLI, STI and a POPF that changes the
// interrupt flag are its interrupts_off and interrupts_on; PUSHF is its
// flags_word (the processor's own flags are pushed, as a real machine's are).
// HLT waits for the timer's next tick.
#pragma once

#include <stdint.h>

#include "platform/emu/guest.h"

namespace rmkit::emu::detail {

// Before the instruction at `address` runs.
void interrupt_flag_instruction(Guest& guest, uint32_t address);

uint32_t port_in(Guest& guest, uint32_t port, int size);
void port_out(Guest& guest, uint32_t port, int size, uint32_t value);

}  // namespace rmkit::emu::detail
