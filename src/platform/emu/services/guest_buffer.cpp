/*
 * Checks one byte's address against the program's segment and the blocks DOS has allocated, then
 * stores the byte or ends the run as a fault.
 */
#include "platform/emu/services/guest_buffer.h"

#include <stdio.h>

#include "platform/emu/address.h"

namespace rmkit::emu::detail {

bool service_writes(Guest& guest, uint16_t segment, uint16_t offset, uint8_t byte) {
    const uint32_t at = SegAddr{segment, offset}.linear();
    const uint32_t program = guest.run.psp_linear();
    // The upper bound is exclusive: the byte just past the segment already needs an allocated
    // block.
    if ((at < program || at >= program + segment_bytes) && !guest.dos.memory().allocated(at)) {
        char text[96];
        snprintf(text, sizeof text, "a DOS service's write at %05Xh, outside the program's segment, at ", at);
        guest.run.end_with(RunEnd::fault, Fault::outside_segment, text + guest.run.where());
        return false;
    }
    guest.memory.set_byte(at, byte);
    return true;
}

}  // namespace rmkit::emu::detail
