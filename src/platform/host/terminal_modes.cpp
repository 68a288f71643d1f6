#include "platform/host/terminal_modes.h"

#include <fcntl.h>

#include "platform/host/raw_modes.h"
#include "platform/host/signal_guard.h"

namespace rmkit::host {

bool TerminalModes::open(const char* path) {
    const int fd = os_.open(path, O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    termios saved{};
    if (os_.tcgetattr(fd, &saved) != 0) return false;
    fd_ = fd;
    signal_guard::arm(fd_, saved);
    return true;
}

// Whether raw mode is on is the signal guard's record alone, so that the
// modes put back by its exit handler or by a signal's are not put back again.
bool TerminalModes::raw() const { return fd_ >= 0 && signal_guard::raw(); }

void TerminalModes::go_raw() {
    if (raw() || fd_ < 0) return;
    const signal_guard::Blocked blocked;
    signal_guard::set_raw(true);
    const termios raw = raw_modes(signal_guard::saved_modes());
    os_.tcsetattr(fd_, TCSANOW, &raw);
}

void TerminalModes::restore() {
    if (!raw()) return;
    const signal_guard::Blocked blocked;
    os_.tcsetattr(fd_, TCSANOW, &signal_guard::saved_modes());
    signal_guard::set_raw(false);
}

}  // namespace rmkit::host
