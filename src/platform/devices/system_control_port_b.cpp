#include <rmkit/platform/devices/system_control_port_b.h>

namespace rmkit::devices {

bool SystemControlPortB::refresh_level_now() {
    if (!state_.refresh_running) return state_.held_level;
    return ((clock_.now_ns() / refresh_level_ns) & 1) != 0;
}

uint8_t SystemControlPortB::in(uint16_t) {
    return static_cast<uint8_t>(state_.control | (refresh_level_now() ? pc::refresh_toggle_bit : 0) |
                                (timer_.output(pit::speaker_channel) ? pc::speaker_output_bit : 0));
}

void SystemControlPortB::out(uint16_t, uint8_t value) {
    state_.control = value & control_bits;
    timer_.set_gate(pit::speaker_channel, (value & pc::speaker_gate_bit) != 0);
}

void SystemControlPortB::set_refresh_running(bool running) {
    state_.held_level = refresh_level_now();
    state_.refresh_running = running;
}

}  // namespace rmkit::devices
