#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
PlatformPort* installed_port = nullptr;
}

CommandTail command_tail_of(const uint8_t* bytes, size_t count) {
    CommandTail tail{};
    tail.length = count < command_tail_max ? static_cast<uint8_t>(count) : command_tail_max;
    for (uint8_t i = 0; i < tail.length; ++i) tail.bytes[i] = bytes[i];
    tail.bytes[tail.length] = command_tail_end;
    return tail;
}

void platform_install(PlatformPort& port) { installed_port = &port; }

PlatformPort& platform() { return *installed_port; }

}  // namespace rmkit
