// The platform on real DOS: each operation is one DOS or BIOS call, one
// port access or one processor instruction, issued from 16-bit real mode.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit::dos {

class DosPort final : public PlatformPort {
public:
    void char_out(uint8_t character) override;
    uint16_t handle_read(uint16_t handle, void* storage, uint16_t count) override;
    void handle_write(uint16_t handle, const void* bytes, uint16_t count) override;
    // Runs the destructors of statics first, the last constructed first.
    [[noreturn]] void terminate(uint8_t exit_code) override;

    // INT 16h fn 00h/01h: keys that only the enhanced functions report
    // (F11, F12 and the like) are dropped by the BIOS and never delivered.
    bool key_ready() override;
    KeyCode key_read() override;

    void cursor_set(uint8_t page, uint8_t row, uint8_t column) override;
    void window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) override;

    uint8_t bda_byte(uint16_t offset) override;
    uint32_t bda_dword(uint16_t offset) override;

    uint8_t port_in(uint16_t port) override;
    void port_out(uint16_t port, uint8_t value) override;
    void interrupts_off() override;
    void interrupts_on() override;
    void io_pause() override;

    uint8_t mem_byte(SegAddr at) override;
    uint16_t flags_word() override;
    uint16_t data_segment() override;

    // A length byte above command_tail_max (some shells mark a longer line
    // so) is taken as command_tail_max: the bytes past it are no tail's.
    CommandTail command_tail() override;
};

// The one port of a DOS program; constant-initialised, so it exists before
// the start-up code runs anything.
extern constinit DosPort dos_port;

}  // namespace rmkit::dos
