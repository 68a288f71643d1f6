#include <rmkit/clock/cmos.h>

#include <rmkit/platform/cmos_registers.h>
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
using pc::cmos_data_port;
using pc::cmos_index_port;
using pc::cmos::index_nmi_off;
using pc::cmos::reg_a;
using pc::cmos::reg_d;

// Each wait gives up after this many polls: with at least 1 us per poll (one
// ISA port read) that is over 1.1 s, longer than any real update wait, so a
// clock whose updates are halted cannot hang the program.
constexpr uint32_t max_update_polls = 1'100'000;

void wait_for_uip(bool level) {
    for (uint32_t polls = 0; polls < max_update_polls; ++polls) {
        platform().io_pause();
        const bool uip = (platform().port_in(cmos_data_port) & pc::cmos::a_uip) != 0;
        if (uip == level) return;
    }
}
}  // namespace

uint16_t hw_read_cmos(uint8_t index) {
    PlatformPort& pc = platform();
    pc.interrupts_off();
    if (index < reg_a) {   // the clock registers wait for an update to end
        pc.port_out(cmos_index_port, reg_a | index_nmi_off);
        wait_for_uip(true);   // an update is about to begin or under way
        pc.port_out(cmos_index_port, reg_a);
        wait_for_uip(false);  // and has ended
    }
    pc.port_out(cmos_index_port, index | index_nmi_off);
    pc.io_pause();
    const uint8_t value = pc.port_in(cmos_data_port);
    pc.io_pause();
    // Leave register D selected with the NMI let through again.
    pc.port_out(cmos_index_port, reg_d);
    pc.port_in(cmos_data_port);
    pc.interrupts_on();
    return value;
}

}  // namespace rmkit
