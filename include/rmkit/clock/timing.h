#pragma once

#include <stdint.h>

namespace rmkit {

// BIOS timer ticks since midnight, about 18.2 a second.
uint32_t hw_tick_count();

// Busy-waits `periods` periods of the memory-refresh toggle (about 30 us
// each). A count of 0 returns at once, as does a toggle that has stopped.
void hw_refresh_wait(uint32_t periods);

}  // namespace rmkit
