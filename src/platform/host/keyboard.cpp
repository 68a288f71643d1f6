#include "platform/host/keyboard.h"

#include <errno.h>
#include <stdint.h>

#include <array>

namespace rmkit::host {

namespace {
constexpr size_t read_chunk = 256;
}

void Keyboard::queue_key(std::optional<KeyCode> key) {
    // A full BIOS buffer drops the key, as the BIOS does.
    if (key) queue_.push(*key);
}

Keyboard::Outcome Keyboard::pump(int wait_ms) {
    pollfd entry{fd_, POLLIN, 0};
    const bool times_esc = decoder_.pending() && wait_ms != 0;
    const int ready = os_.poll(&entry, 1, times_esc ? esc_timeout_ms : wait_ms);
    if (ready < 0) return Outcome::waited;   // EINTR: the caller asks again
    if (ready == 0) {
        if (times_esc) queue_key(decoder_.expire());
        return Outcome::waited;
    }
    // POLLHUP and POLLERR come with nothing to read; the read tells them apart.
    return read_available();
}

Keyboard::Outcome Keyboard::read_available() {
    std::array<uint8_t, read_chunk> bytes{};
    const ssize_t got = os_.read(fd_, bytes.data(), bytes.size());
    if (got == 0) return Outcome::terminal_gone;
    if (got < 0) {
        const bool gone = errno == EIO || errno == ENXIO || errno == EBADF;
        return gone ? Outcome::terminal_gone : Outcome::waited;
    }
    for (ssize_t i = 0; i < got; ++i) queue_key(decoder_.feed(bytes[static_cast<size_t>(i)]));
    return Outcome::waited;
}

}  // namespace rmkit::host
