#include <rmkit/clock/timing.h>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
// A level of the toggle lasts about 15 us; a port read takes at least 0.5 us,
// so this many reads without a change mean the toggle has stopped.
constexpr uint32_t max_level_polls = 65'536;

// Reads port 61h until the toggle shows `level`; false if it never does.
bool wait_for_toggle(bool level) {
    for (uint32_t polls = 0; polls < max_level_polls; ++polls) {
        if (((platform().port_in(pc::system_control_b_port) & pc::refresh_toggle_bit) != 0) == level) return true;
    }
    return false;
}
}  // namespace

uint32_t hw_tick_count() { return platform().bda_dword(pc::bda_tick_count); }

void hw_refresh_wait(uint32_t periods) {
    for (; periods != 0; --periods) {
        if (!wait_for_toggle(true) || !wait_for_toggle(false)) return;
    }
}

}  // namespace rmkit
