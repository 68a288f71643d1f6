// Where a service writes the guest's memory: inside the program's segment
// or a block DOS gave it, as the program itself may write.
#pragma once

#include <stdint.h>

#include "platform/emu/guest.h"

namespace rmkit::emu::detail {

// Writes `byte` at segment:offset; a byte the program could not write ends
// the run as a write outside its segment and gives false.
bool service_writes(Guest& guest, uint16_t segment, uint16_t offset, uint8_t byte);

}  // namespace rmkit::emu::detail
