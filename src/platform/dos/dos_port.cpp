#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"
#include "platform/pc_services.h"

#include <rmkit/data/data_block.h>
#include <rmkit/platform/pc_map.h>

namespace rmkit::dos {

namespace {


// Other segments are reached through FS, which the compiled code never
// uses, so DS and ES stay equal to the code segment. A byte or a dword is
// read in one access (a timer interrupt cannot split the tick count), and
// as memory is now: the compiler must have stored everything before it.
// The offset is a 16-bit address: a constant one in the instruction, any
// other in BX, SI or DI, whichever the compiler has it in, so that it needs
// neither widening nor the address-size prefix of a 32-bit address.
template <typename Value>
[[gnu::always_inline]] inline Value far_read(uint16_t segment, uint16_t offset) {
    Value value;
    if (__builtin_constant_p(offset)) {
        asm volatile("movw %w1, %%fs\n\tmov %%fs:%c2, %0"
                     : "=q"(value)
                     : "rm"(segment), "i"(offset)
                     : "memory");
    } else {
        asm volatile("movw %w1, %%fs\n\tmov %%fs:(%w2), %0"
                     : "=q,q,q"(value)
                     : "rm,rm,rm"(segment), "b,S,D"(offset)
                     : "memory");
    }
    return value;
}

// The calls below load the function's number into AH in the statement
// itself, where the service reads nothing from AL: the compiler, which
// takes the code for 32-bit code, would load all of EAX with three times
// the bytes.

// INT 21h fn 3Fh or 40h: AX the bytes moved or, with the carry flag set,
// DOS's error code. Inlined, so a caller that takes only AX has no flag to
// keep.
template <uint8_t function>
[[gnu::always_inline]] inline DosResult dos_handle_call(uint16_t handle, const void* bytes, uint16_t count) {
    uint16_t ax;
    bool carry;
    asm volatile("movb %[function], %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax), "=@ccc"(carry)
                 : [function] "i"(function), "b"(handle), "c"(count), "d"(offset_of(bytes)),
                   [vector] "i"(pc::dos_interrupt)
                 : "memory");
    return DosResult{ax, carry};
}

}  // namespace

constinit DosPort dos_port;

}  // namespace rmkit::dos

// The operations are PlatformPort's own members in a DOS program.
namespace rmkit {

using namespace dos;

// Each DOS call first checks the stack's guard: a program that has run past
// its stack ends there, before DOS works with what it overwrote.
void PlatformPort::char_out(uint8_t character) {
    check_stack();
    asm volatile("movb %0, %%ah\n\t"
                 "int %[vector]"
                 :
                 : "i"(pc::dos_char_out), "d"(character), [vector] "i"(pc::dos_interrupt)
                 : "eax");
}

uint16_t PlatformPort::handle_read(uint16_t handle, void* storage, uint16_t count) {
    check_stack();
    return dos_handle_call<pc::dos_handle_read>(handle, storage, count).value;
}

DosResult PlatformPort::handle_read_checked(uint16_t handle, void* storage, uint16_t count) {
    check_stack();
    return dos_handle_call<pc::dos_handle_read>(handle, storage, count);
}

// fn 40h as handle_write makes it, with its count and carry flag kept.
DosResult PlatformPort::handle_write_checked(uint16_t handle, const void* bytes, uint16_t count) {
    check_stack();
    return dos_handle_call<pc::dos_handle_write>(handle, bytes, count);
}

void PlatformPort::handle_write(uint16_t handle, const void* bytes, uint16_t count) {
    check_stack();
    asm volatile("movb %0, %%ah\n\t"
                 "int %[vector]"
                 :
                 : "i"(pc::dos_handle_write), "b"(handle), "c"(count), "d"(offset_of(bytes)),
                   [vector] "i"(pc::dos_interrupt)
                 : "eax", "memory", "cc");
}

// A stack that went past its bottom ends the program before any destructor
// runs on what the overflow overwrote (run_exit_handlers checks first), and
// after them, should one overflow (end_program checks last).
void PlatformPort::terminate(uint8_t exit_code) {
    run_exit_handlers();
    end_program(exit_code);
}

WaitingKey PlatformPort::key_ready() {
    uint16_t ax;
    bool empty;
    asm volatile("movb %2, %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax), "=@ccz"(empty)
                 : "i"(pc::kbd_status), [vector] "i"(pc::keyboard_interrupt));
    return empty ? WaitingKey::none : waiting_key(KeyCode{ax});
}

KeyCode PlatformPort::key_read() {
    uint16_t ax;
    asm volatile("movb %1, %%ah\n\t"
                 "int %[vector]"
                 : "=a"(ax)
                 : "i"(pc::kbd_read), [vector] "i"(pc::keyboard_interrupt));
    return KeyCode{ax};
}

void PlatformPort::cursor_set(uint8_t page, uint8_t row, uint8_t column) {
    asm volatile("movb %0, %%ah\n\t"
                 "int %[vector]"
                 :
                 : "i"(pc::video_set_cursor), "b"(pc::word_of(page, 0)), "d"(pc::word_of(row, column)),
                   [vector] "i"(pc::video_interrupt)
                 : "eax");
}

void PlatformPort::window_blank(uint8_t lines, uint8_t attribute, ScreenWindow window) {
    uint16_t ax = pc::word_of(pc::video_scroll_up, lines);
    // Some BIOSes destroy BP in this service.
    asm volatile("pushw %%bp\n\tint %[vector]\n\tpopw %%bp"
                 : "+a"(ax)
                 : "b"(pc::word_of(attribute, 0)), "c"(pc::word_of(window.top, window.left)),
                   "d"(pc::word_of(window.bottom, window.right)), [vector] "i"(pc::video_interrupt));
}

uint8_t PlatformPort::bda_byte(uint16_t offset) {
    return far_read<uint8_t>(pc::bios_data_segment, offset);
}

uint32_t PlatformPort::bda_dword(uint16_t offset) {
    return far_read<uint32_t>(pc::bios_data_segment, offset);
}

uint8_t PlatformPort::port_in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void PlatformPort::port_out(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

void PlatformPort::interrupts_off() { asm volatile("cli" : : : "memory"); }

void PlatformPort::interrupts_on() { asm volatile("sti" : : : "memory"); }

// Ten short jumps to the next instruction, the classic delay between two
// accesses to a slow device; each jump also empties the prefetch queue.
void PlatformPort::io_pause() { asm volatile(".rept 10\n\tjmp 1f\n1:\n\t.endr"); }

uint8_t PlatformPort::mem_byte(SegAddr at) { return far_read<uint8_t>(at.segment, at.offset); }

// Character and attribute in one word store, as the video hardware reads them.
void PlatformPort::video_cell_set(uint8_t row, uint8_t column, TextCell cell) {
    const auto offset = static_cast<uint16_t>((row * pc::text_columns + column) * pc::text_cell_bytes);
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
                 :
                 : "r"(pc::text_video_segment), "r"(pc::word_of(cell.attribute, cell.character)),
                   "r"(uint32_t{offset})
                 : "memory");
}

uint16_t PlatformPort::flags_word() {
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
    return flags;
}

// The paragraph at which the 16-byte-aligned block starts, so that offset k
// in that segment is byte k of the block.
uint16_t PlatformPort::data_segment() {
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return static_cast<uint16_t>(ds + offset_of(&data_block) / pc::paragraph_bytes);
}

// The segment prefix is in the program's own segment, so the tail is copied
// with one string move.
CommandTail PlatformPort::command_tail() {
    CommandTail tail;
    void* to = &tail;
    const void* from = reinterpret_cast<const void*>(uintptr_t{pc::psp_command_tail});
    uint32_t count = sizeof tail;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    if (tail.length > command_tail_max) tail.length = command_tail_max;
    tail.bytes[tail.length] = command_tail_end;
    return tail;
}

}  // namespace rmkit
