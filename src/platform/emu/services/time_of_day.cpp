// INT 1Ah: the BIOS's time-of-day functions.
#include <rmkit/platform/pc_map.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

void serve_time_of_day(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t function = high(r.get(Reg::ax));
    if (function != pc::time_read_ticks) {
        not_provided(guest, pc::time_interrupt, function);
        return;
    }
    const uint32_t ticks = guest.pc.bda_dword(pc::bda_tick_count);
    const uint8_t midnight = guest.pc.bda_byte(pc::bda_midnight_flag);
    r.set(Reg::cx, static_cast<uint16_t>(ticks >> 16));
    r.set(Reg::dx, static_cast<uint16_t>(ticks));
    r.set(Reg::ax, midnight);
}

}  // namespace rmkit::emu::detail
