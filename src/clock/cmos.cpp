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

// The port is looked up once a wait: nothing a poll calls installs another,
// and the lookup's check would cost a fifth of each poll. Kept apart from
// its caller, so that a wait's instructions count as its own.
[[gnu::noinline]] void wait_for_uip(PlatformPort& pc, bool level) {
    for (uint32_t polls = 0; polls < max_update_polls; ++polls) {
        pc.io_pause();
        const bool uip = (pc.port_in(cmos_data_port) & pc::cmos::a_uip) != 0;
        if (uip == level) return;
    }
}
}  // namespace

uint16_t hw_read_cmos(uint8_t index) {
    PlatformPort& pc = platform();
    pc.interrupts_off();
    if (index < reg_a) {   // the clock registers wait for an update to end
        pc.port_out(cmos_index_port, reg_a | index_nmi_off);
        wait_for_uip(pc, true);   // an update is about to begin or under way
        pc.port_out(cmos_index_port, reg_a);
        wait_for_uip(pc, false);  // and has ended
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
