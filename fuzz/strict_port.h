// A platform port on which every operation is a finding unless the target
// overrides it: a routine that reaches a service it has no business with
// aborts the run.
#pragma once

#include <cstdint>

#include "fuzz_check.h"
#include <rmkit/platform/port.h>

namespace rmkit::fuzz {

// Each override hands its own name to unexpected(), so a target replaces just the services its
// routine may call and the rest stay findings. `override` makes the build fail if a signature here
// no longer matches PlatformPort.
class StrictPort : public PlatformPort {
public:
    void char_out(uint8_t) override { unexpected("char_out"); }
    uint16_t handle_read(uint16_t, void*, uint16_t) override { return unexpected("handle_read"); }
    void handle_write(uint16_t, const void*, uint16_t) override { unexpected("handle_write"); }
    [[noreturn]] void terminate(uint8_t) override {
        unexpected("terminate");
        // A [[noreturn]] function must not reach its end, and unexpected() is declared as one that
        // returns, so abort() closes that path.
        std::abort();
    }
    bool key_ready() override { return unexpected("key_ready"); }
    KeyCode key_read() override { return KeyCode{unexpected("key_read")}; }
    void cursor_set(uint8_t, uint8_t, uint8_t) override { unexpected("cursor_set"); }
    void window_blank(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) override {
        unexpected("window_blank");
    }
    uint8_t bda_byte(uint16_t) override { return unexpected("bda_byte"); }
    uint32_t bda_dword(uint16_t) override { return unexpected("bda_dword"); }
    uint8_t port_in(uint16_t) override { return unexpected("port_in"); }
    void port_out(uint16_t, uint8_t) override { unexpected("port_out"); }
    void interrupts_off() override { unexpected("interrupts_off"); }
    void interrupts_on() override { unexpected("interrupts_on"); }
    void io_pause() override { unexpected("io_pause"); }
    uint8_t mem_byte(SegAddr) override { return unexpected("mem_byte"); }
    uint16_t flags_word() override { return unexpected("flags_word"); }
    uint16_t data_segment() override { return unexpected("data_segment"); }
    CommandTail command_tail() override {
        unexpected("command_tail");
        // CommandTail cannot take the byte from unexpected() as the other results do, so an
        // empty-initialised one is returned.
        return CommandTail{};
    }

protected:
    // Protected, so a StrictPort exists only as the base of a target's port and outside code
    // cannot delete one through a StrictPort pointer.
    ~StrictPort() = default;

private:
    // Prints the operation first because the message given to require() is the same for every
    // service. The uint8_t result converts to the integer and bool results of the callers.
    static uint8_t unexpected(const char* operation) {
        std::fprintf(stderr, "unexpected platform call: %s\n", operation);
        require(false, "the routine used a service it does not document");
        return 0;
    }
};

}  // namespace rmkit::fuzz
