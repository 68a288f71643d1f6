#include <rmkit/platform/devices/system_control_port_b.h>

namespace rmkit::devices {

bool SystemControlPortB::refresh_level_now() {
    if (!refresh_running_) return held_level_;
    return ((clock_.now_ns() / refresh_level_ns) & 1) != 0;
}

uint8_t SystemControlPortB::in(uint16_t) {
    return static_cast<uint8_t>(control_ | (refresh_level_now() ? pc::refresh_toggle_bit : 0));
}

void SystemControlPortB::out(uint16_t, uint8_t value) { control_ = value & control_bits; }

void SystemControlPortB::set_refresh_running(bool running) {
    held_level_ = refresh_level_now();
    refresh_running_ = running;
}

}  // namespace rmkit::devices
