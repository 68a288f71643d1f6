// INT 21h's functions by kind, each file serving its own: each gives false
// for a function that is none of its kind.
#pragma once

#include <stdint.h>

#include "platform/emu/guest.h"

namespace rmkit::emu::detail {

bool serve_dos_console(Guest& guest, uint8_t function);   // 01h-0Ch
bool serve_dos_system(Guest& guest, uint8_t function);    // drive, date, time, version, devices
bool serve_dos_memory(Guest& guest, uint8_t function);    // 48h-4Ah

}  // namespace rmkit::emu::detail
