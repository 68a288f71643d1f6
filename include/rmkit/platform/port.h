// The one seam between the toolkit and the machine: DOS, the BIOS, the ports,
// real-mode memory and the processor flags. Every routine reaches the machine
// through the port installed with platform_install().
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace rmkit {

// A real-mode address: the byte lies at segment * 16 + offset. Stepping the
// offset wraps at 65,536 inside the segment.
struct SegAddr {
    uint16_t segment;
    uint16_t offset;

    constexpr uint32_t linear() const { return (uint32_t{segment} << 4) + offset; }
    constexpr SegAddr plus(uint16_t step) const {
        return SegAddr{segment, static_cast<uint16_t>(offset + step)};
    }
};

// A keystroke as the BIOS reports it: scan code high, character code low
// (0 for keys without a character).
struct KeyCode {
    uint16_t value;

    static constexpr KeyCode of(uint8_t scan, uint8_t character) {
        return KeyCode{static_cast<uint16_t>((scan << 8) | character)};
    }
    constexpr uint8_t scan() const { return static_cast<uint8_t>(value >> 8); }
    constexpr uint8_t character() const { return static_cast<uint8_t>(value); }
    constexpr bool operator==(const KeyCode&) const = default;
};

// DOS standard handles.
inline constexpr uint16_t stdin_handle = 0;
inline constexpr uint16_t stdout_handle = 1;
inline constexpr uint16_t stderr_handle = 2;

// What DOS gives for a read on a handle that is not open ("invalid handle").
inline constexpr uint16_t dos_error_invalid_handle = 6;

// The command tail as DOS keeps it at offset 80h of the program segment
// prefix: its length, then the bytes typed after the program's name (usually
// starting with a blank, without redirections), then a CR the length leaves
// out. The 127 bytes at 81h hold at most 126 and the CR.
struct CommandTail {
    uint8_t length;
    uint8_t bytes[127];
};
static_assert(sizeof(CommandTail) == 128, "the tail fills PSP offsets 80h-FFh");

inline constexpr uint8_t command_tail_max = sizeof(CommandTail::bytes) - 1;
inline constexpr uint8_t command_tail_end = 0x0D;   // CR

// The tail holding the first `count` bytes (at most command_tail_max) and its
// CR; the bytes after the CR are zero, though a tail from DOS may carry
// anything there.
CommandTail command_tail_of(const uint8_t* bytes, size_t count);

// A window of the text screen as the BIOS scroll (INT 10h fn 06h) takes it:
// rows top to bottom and columns left to right, both ends included.
struct ScreenWindow {
    uint8_t top;
    uint8_t left;
    uint8_t bottom;
    uint8_t right;
};

// One operation per PC service. No operation reports failure; results are
// whatever the service produced.
class PlatformPort {
public:
    // DOS INT 21h
    virtual void char_out(uint8_t character) = 0;                                         // fn 02h
    virtual uint16_t handle_read(uint16_t handle, void* storage, uint16_t count) = 0;     // fn 3Fh
    virtual void handle_write(uint16_t handle, const void* bytes, uint16_t count) = 0;   // fn 40h
    [[noreturn]] virtual void terminate(uint8_t exit_code) = 0;                          // fn 4Ch

    // BIOS INT 16h
    virtual bool key_ready() = 0;      // fn 01h: the key reported stays queued
    virtual KeyCode key_read() = 0;    // fn 00h: removes the oldest key, waits if none

    // BIOS INT 10h
    virtual void cursor_set(uint8_t page, uint8_t row, uint8_t column) = 0;               // fn 02h
    virtual void window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) = 0;  // fn 06h

    // BIOS data area, segment 0040h
    virtual uint8_t bda_byte(uint16_t offset) = 0;
    virtual uint32_t bda_dword(uint16_t offset) = 0;   // one 32-bit access

    // PC/AT hardware
    virtual uint8_t port_in(uint16_t port) = 0;
    virtual void port_out(uint16_t port, uint8_t value) = 0;
    virtual void interrupts_off() = 0;
    virtual void interrupts_on() = 0;
    virtual void io_pause() = 0;

    // Memory, data segment and flags
    virtual uint8_t mem_byte(SegAddr at) = 0;
    virtual uint16_t flags_word() = 0;
    virtual uint16_t data_segment() = 0;

    // Program segment prefix
    virtual CommandTail command_tail() = 0;   // offsets 80h-FFh, length at most command_tail_max

protected:
    // Ports are never deleted through this interface; a non-virtual
    // destructor keeps operator delete out of freestanding builds.
    ~PlatformPort() = default;
};

// Makes `port` the one the routines use from now on.
void platform_install(PlatformPort& port);

// The port installed last.
PlatformPort& platform();

}  // namespace rmkit
