/*
 * Answers port reads from the key queue without popping, so the last scan code stays readable
 * after the queue empties.
 */
#include <rmkit/platform/devices/keyboard_controller.h>

namespace rmkit::devices {

uint8_t KeyboardController::in(uint16_t offset) {
    if (offset == status_offset) return keys_.empty() ? 0 : kbc::status_output_full;
    if (offset == data_offset) return keys_.last_arrived() ? keys_.last_arrived()->scan() : 0;
    return open_bus;
}

}  // namespace rmkit::devices
