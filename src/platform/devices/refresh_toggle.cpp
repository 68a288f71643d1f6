/*
 * Builds port B's value from the stored control bits and a refresh bit that flips every level_ns
 * of clock time.
 */
#include <rmkit/platform/devices/refresh_toggle.h>

namespace rmkit::devices {

bool RefreshToggle::level_now() {
    if (!running_) return held_level_;
    return ((clock_.now_ns() / level_ns) & 1) != 0;
}

uint8_t RefreshToggle::read_port_b() {
    return static_cast<uint8_t>(control_ | (level_now() ? pc::refresh_toggle_bit : 0));
}

void RefreshToggle::write_port_b(uint8_t value) { control_ = value & control_bits; }

void RefreshToggle::set_running(bool running) {
    // Sampled before running_ changes, so stopping freezes the current level.
    held_level_ = level_now();
    running_ = running;
}

}  // namespace rmkit::devices
