/*
 * Holds the one port that platform() hands out, as a pointer that does not own it.
 */
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {
PlatformPort* installed_port = nullptr;
void (*missing_handler)() = nullptr;

[[noreturn, gnu::noinline, gnu::cold]] void no_port() {
    // If the handler returns, the trap still stops the program, so platform() never dereferences
    // null.
    if (missing_handler != nullptr) missing_handler();
    __builtin_trap();
}
}  // namespace

CommandTail command_tail_of(const uint8_t* bytes, size_t count) {
    CommandTail tail{};
    // Longer input is cut to command_tail_max bytes, and the end byte follows the last one kept.
    tail.length = count < command_tail_max ? static_cast<uint8_t>(count) : command_tail_max;
    for (uint8_t i = 0; i < tail.length; ++i) tail.bytes[i] = bytes[i];
    tail.bytes[tail.length] = command_tail_end;
    return tail;
}

void platform_install(PlatformPort& port) { installed_port = &port; }

void platform_remove(PlatformPort& port) {
    // A port that is no longer the installed one leaves its successor in place.
    if (installed_port == &port) installed_port = nullptr;
}

PlatformPort& platform() {
    if (installed_port == nullptr) [[unlikely]] no_port();
    return *installed_port;
}

void platform_on_missing(void (*handler)()) { missing_handler = handler; }

}  // namespace rmkit
