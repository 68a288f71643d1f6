// The one seam between the toolkit and the machine: DOS, the BIOS, the ports,
// real-mode memory and the processor flags. Every routine reaches the machine
// through the port installed with platform_install().
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <rmkit/files/file_types.h>
#include <rmkit/platform/dos_errors.h>

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit {

// A real-mode address: the byte lies at segment * 16 + offset. Stepping the
// offset wraps at 65,536 inside the segment.
struct SegAddr {
    uint16_t segment;
    uint16_t offset;

    constexpr uint32_t linear() const { return uint32_t{segment} * pc::paragraph_bytes + offset; }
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

// What key_ready finds: the key key_read would take next, or none. One
// 32-bit word, so that a DOS program has it in a register: a key's code, or
// every bit set for none (0000h is a key too, Ctrl-Break's).
enum class WaitingKey : uint32_t { none = 0xFFFF'FFFF };

constexpr WaitingKey waiting_key(KeyCode key) { return WaitingKey{key.value}; }
// The key of a WaitingKey other than none.
constexpr KeyCode key_of(WaitingKey waiting) {
    return KeyCode{static_cast<uint16_t>(static_cast<uint32_t>(waiting))};
}
static_assert(waiting_key(KeyCode{0}) != WaitingKey::none, "Ctrl-Break's 0000h is a key");
static_assert(key_of(waiting_key(KeyCode{0xFFFF})) == KeyCode{0xFFFF});

// DOS standard handles.
inline constexpr uint16_t stdin_handle = 0;
inline constexpr uint16_t stdout_handle = 1;
inline constexpr uint16_t stderr_handle = 2;

// What a DOS handle service gives back: with the carry flag clear its result
// (for a read, the bytes received), with the carry flag set DOS's error
// code in its place. A 16-bit result alone cannot tell the two apart.
struct DosResult {
    uint16_t value;
    bool failed;

    static constexpr DosResult success(uint16_t value) { return DosResult{value, false}; }
    static constexpr DosResult error(uint16_t code) { return DosResult{code, true}; }
    constexpr bool operator==(const DosResult&) const = default;
};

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
inline constexpr uint8_t command_tail_end = ascii::carriage_return;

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

// A cell of the text page as video memory holds it: the character's byte
// (code page 437) at the even offset, its attribute (low nibble the
// foreground colour, bits 4-6 the background, bit 7 blink) after it.
struct TextCell {
    uint8_t character;
    uint8_t attribute;
    constexpr bool operator==(const TextCell&) const = default;
};

// A byte of standard output stored in room a port lends (output_room). Not
// of a character type, so a store of one does not make the compiler reload
// everything else a writer keeps in memory.
enum class OutputByte : uint8_t {};

// A build with one provider (a DOS program: RMKIT_ONE_PROVIDER) binds the
// operations at link time: the provider defines this class's members, so
// the linker keeps only those a program calls. Elsewhere they are virtual,
// so that providers can stand side by side in one program, as the tests
// have the host's and the simulated PC's.
#ifdef RMKIT_ONE_PROVIDER
#define RMKIT_OPERATION
#define RMKIT_PROVIDED
#else
#define RMKIT_OPERATION virtual
#define RMKIT_PROVIDED = 0
#endif

// One operation per PC service, each listed once in operations.def with
// what it does. Results are whatever the service produced; the checked
// handle services and the file services also say whether it failed.
class PlatformPort {
public:
#define RMKIT_PLATFORM_OP(name, result, parameters, ...) \
    RMKIT_OPERATION result name parameters RMKIT_PROVIDED;
#define RMKIT_PLATFORM_ENDING_OP(name, result, parameters, ...) \
    [[noreturn]] RMKIT_OPERATION result name parameters RMKIT_PROVIDED;
#include <rmkit/platform/operations.def>

    // Shortcuts a provider may offer; one that offers none gives null, and
    // its callers make the calls above instead.
    //
    // Room for `count` bytes of standard output in the provider's own buffer.
    // The first `used` bytes stored there go out, at output_commit(used), as
    // one handle_write on stdout_handle of those bytes would write them, in
    // the same order with all other output. Between the two, the caller uses
    // no operation but mem_byte and memory_span, and commits before any other.
    RMKIT_OPERATION OutputByte* output_room([[maybe_unused]] uint16_t count) { return nullptr; }
    RMKIT_OPERATION void output_commit([[maybe_unused]] uint16_t used) {}
    // The `count` bytes from `at` as one run of memory: reading its byte i
    // gives, at that moment, what mem_byte(at.plus(i)) would. Null where the
    // bytes cross the end of their segment, the end of 1 MiB or the edge of a
    // region the provider keeps apart (such as the data block mapped live).
    // The run stays valid until the caller's next operation other than
    // mem_byte, memory_span and the output room's.
    RMKIT_OPERATION const uint8_t* memory_span([[maybe_unused]] SegAddr at,
                                               [[maybe_unused]] uint16_t count) {
        return nullptr;
    }

protected:
    // Ports are never deleted through this interface; a non-virtual
    // destructor keeps operator delete out of freestanding builds.
    ~PlatformPort() = default;
};

// Makes `port` the one the routines use from now on.
void platform_install(PlatformPort& port);

// No port from now on, if `port` is the one installed (a machine whose run
// has ended, or that is going away).
void platform_remove(PlatformPort& port);

// The port installed last. With none installed, a routine has no machine to
// run on: the program ends through the handler set below, or traps when no
// provider has set one.
PlatformPort& platform();

// What a provider does when a routine runs with no port installed: say so
// ("no platform installed") and end the program. It must not return.
void platform_on_missing(void (*handler)());

}  // namespace rmkit
