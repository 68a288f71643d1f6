// A platform port for tests, benchmarks and fuzzers that need only a few
// services: a port derived from it overrides those, and every other service
// ends the process with the service's name on standard error. It implements
// every service, as the three providers do, so a service added to
// PlatformPort and missing here stops the compiler at every port at once.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit::sim {

class StubPort : public PlatformPort {
public:
    void char_out(uint8_t) override { missing("char_out"); }
    uint16_t handle_read(uint16_t, void*, uint16_t) override { missing("handle_read"); }
    DosResult handle_read_checked(uint16_t, void*, uint16_t) override {
        missing("handle_read_checked");
    }
    void handle_write(uint16_t, const void*, uint16_t) override { missing("handle_write"); }
    [[noreturn]] void terminate(uint8_t) override { missing("terminate"); }
    bool key_ready() override { missing("key_ready"); }
    KeyCode key_read() override { missing("key_read"); }
    void cursor_set(uint8_t, uint8_t, uint8_t) override { missing("cursor_set"); }
    void window_blank(uint8_t, uint8_t, ScreenWindow) override { missing("window_blank"); }
    uint8_t bda_byte(uint16_t) override { missing("bda_byte"); }
    uint32_t bda_dword(uint16_t) override { missing("bda_dword"); }
    uint8_t port_in(uint16_t) override { missing("port_in"); }
    void port_out(uint16_t, uint8_t) override { missing("port_out"); }
    void interrupts_off() override { missing("interrupts_off"); }
    void interrupts_on() override { missing("interrupts_on"); }
    void io_pause() override { missing("io_pause"); }
    uint8_t mem_byte(SegAddr) override { missing("mem_byte"); }
    uint16_t flags_word() override { missing("flags_word"); }
    uint16_t data_segment() override { missing("data_segment"); }
    CommandTail command_tail() override { missing("command_tail"); }

protected:
    ~StubPort() = default;

private:
    // Writes "platform service <service> is not provided by this port" and aborts.
    [[noreturn, gnu::cold]] static void missing(const char* service);
};

}  // namespace rmkit::sim
