#pragma once

#include <stdint.h>

namespace rmkit {

// One CMOS register. For the clock registers 00h-09h it first waits for the
// end of the update cycle under way or of the next one. Interrupts are on
// when it returns.
uint16_t hw_read_cmos(uint8_t index);

}  // namespace rmkit
