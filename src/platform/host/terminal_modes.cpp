#include "platform/host/terminal_modes.h"

#include <fcntl.h>

#include "platform/host/signal_guard.h"

namespace rmkit::host {

termios raw_modes(const termios& saved) {
    termios raw = saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool TerminalModes::open(const char* path) {
    const int fd = os_.open(path, O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    termios saved{};
    if (os_.tcgetattr(fd, &saved) != 0) return false;
    fd_ = fd;
    signal_guard::arm(fd_, saved);
    return true;
}

void TerminalModes::go_raw() {
    if (raw_ || fd_ < 0) return;
    const signal_guard::Blocked blocked;
    signal_guard::set_raw(true);
    const termios raw = raw_modes(signal_guard::saved_modes());
    os_.tcsetattr(fd_, TCSANOW, &raw);
    raw_ = true;
}

void TerminalModes::restore() {
    if (!raw_) return;
    const signal_guard::Blocked blocked;
    os_.tcsetattr(fd_, TCSANOW, &signal_guard::saved_modes());
    signal_guard::set_raw(false);
    raw_ = false;
}

}  // namespace rmkit::host
