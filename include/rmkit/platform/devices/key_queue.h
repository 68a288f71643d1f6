// The BIOS keyboard buffer: fifteen keystrokes, oldest first; a keystroke
// that finds it full is dropped (the BIOS beeps).
#pragma once

#include <stddef.h>

#include <array>
#include <optional>

#include <rmkit/platform/port.h>

namespace rmkit::devices {

class KeyQueue {
public:
    static constexpr size_t capacity = 15;

    bool push(KeyCode key);   // false when full: the key is dropped
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    KeyCode front() const;    // the queue must not be empty
    KeyCode pop();            // the queue must not be empty
    // The last key pushed, taken or dropped: what the keyboard sent last.
    std::optional<KeyCode> last_arrived() const { return last_arrived_; }

private:
    std::array<KeyCode, capacity> keys_{};
    size_t head_ = 0;
    size_t count_ = 0;
    std::optional<KeyCode> last_arrived_;
};

}  // namespace rmkit::devices
