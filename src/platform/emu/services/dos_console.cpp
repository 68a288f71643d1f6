// INT 21h's console functions: character and line input from standard
// input (the keyboard at the console, else the redirected file), direct
// console output and the $-terminated text.
#include <string>

#include <rmkit/platform/ascii.h>

#include "platform/emu/interrupts.h"
#include "platform/emu/services/dos_services.h"
#include "platform/emu/services/guest_buffer.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

constexpr uint8_t end_of_file = 0x1A;   // what DOS's character input gives past a file's end

// One character of standard input as DOS hands them out: an extended key
// as 00h and then its scan code.
uint8_t next_character(Guest& guest) {
    if (guest.dos.pending_scan) {
        const uint8_t scan = *guest.dos.pending_scan;
        guest.dos.pending_scan.reset();
        return scan;
    }
    sim::StandardInput& input = guest.pc.standard_input();
    if (input.redirected()) {
        uint8_t byte = end_of_file;
        input.read(&byte, 1);
        return byte;
    }
    const KeyCode key = guest.pc.wait_for_key();
    if (key.character() == 0) guest.dos.pending_scan = key.scan();
    return key.character();
}

// The key a look at the console finds, taken or left; nothing when none waits.
std::optional<uint8_t> waiting_character(Guest& guest, bool take) {
    if (guest.dos.pending_scan) {
        const uint8_t scan = *guest.dos.pending_scan;
        if (take) guest.dos.pending_scan.reset();
        return scan;
    }
    sim::StandardInput& input = guest.pc.standard_input();
    if (input.redirected()) {
        if (input.at_end()) return std::nullopt;
        if (!take) return uint8_t{0};
        uint8_t byte = 0;
        input.read(&byte, 1);
        return byte;
    }
    const std::optional<KeyCode> key = guest.pc.look_for_key(take);
    if (!key) return std::nullopt;
    if (take && key->character() == 0) guest.dos.pending_scan = key->scan();
    return key->character();
}

constexpr std::string_view break_shown = "^C\r\n";

// Whether the next character comes from the keyboard, where DOS takes a
// Ctrl-C as a break: not a file's byte, nor the second half of an
// extended key.
bool typed_at_the_keyboard(const Guest& guest) {
    return !guest.dos.pending_scan && !guest.pc.standard_input().redirected();
}

// DOS raises INT 23h once it has shown the break: DOS's handler ends the
// program, one of the program's own that returns makes the call again.
void take_break(Guest& guest) { raise_in_service(guest, pc::dos_break_interrupt); }

// 01h echoes what it read to standard output, as 02h writes (and so to the
// screen); 07h and 08h echo nothing. 01h and 08h take a Ctrl-C typed as a
// break, 07h hands it on as a character.
void character_input(Guest& guest, Op op, bool echoed, bool breaks) {
    guest.pc.begin_service(op);
    const bool from_keyboard = typed_at_the_keyboard(guest);
    const uint8_t character = next_character(guest);
    const bool taken_as_break = breaks && from_keyboard && character == ascii::ctrl_c;
    if (taken_as_break) {
        guest.pc.log_output_service(break_shown);
        guest.pc.log_service({static_cast<uint16_t>(break_shown.size())}, character);
        take_break(guest);
        return;
    }
    if (echoed) guest.pc.log_output_service(std::string(1, static_cast<char>(character)));
    guest.pc.log_service({echoed}, character);
    Registers& r = guest.registers;
    r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), character));
}

void direct_console(Guest& guest) {
    Registers& r = guest.registers;
    const uint8_t dl = low(r.get(Reg::dx));
    if (dl != pc::dos_direct_input) {
        guest.pc.begin_service(Op::dos_direct_out);
        r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), dl));
        guest.pc.log_output_service(std::string(1, static_cast<char>(dl)));
        return;
    }
    guest.pc.begin_service(Op::dos_direct_in);
    const std::optional<uint8_t> character = waiting_character(guest, true);
    r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), character.value_or(0)));
    r.set_flag(pc::flags_zero, !character);
    guest.pc.log_service({}, character ? *character : 0xFFFF);
}

// DOS's editing of a typed line: Backspace takes back the character before;
// characters past the buffer's room are refused. What it echoes goes to
// standard output, as 01h's echo does, so a redirected output holds it.
struct LineEditor {
    std::string line;
    size_t room;
    std::string echoed;

    // False once the line is entered.
    bool take(uint8_t character) {
        if (character == ascii::carriage_return) {
            echoed += static_cast<char>(ascii::carriage_return);
            return false;
        }
        if (character == ascii::backspace) {
            if (!line.empty()) {
                line.pop_back();
                echoed += "\b \b";
            }
        } else if (character != 0 && line.size() < room) {
            line += static_cast<char>(character);
            echoed += static_cast<char>(character);
        }
        return true;
    }
};

void line_input(Guest& guest) {
    guest.pc.begin_service(Op::dos_line_in);
    Registers& r = guest.registers;
    const uint16_t segment = r.get(Reg::ds);
    const uint16_t offset = r.get(Reg::dx);
    const uint8_t size = guest.memory.byte(segment, offset);
    if (size == 0) {
        guest.pc.log_service({size}, 0);
        return;
    }
    // The buffer holds size bytes: the text and its CR.
    LineEditor editor{{}, static_cast<size_t>(size - 1), {}};
    sim::StandardInput& input = guest.pc.standard_input();
    std::optional<std::string> typed =
        input.redirected() || guest.dos.pending_scan ? std::nullopt : input.take_line();
    if (typed) {
        for (const char character : *typed) editor.take(static_cast<uint8_t>(character));
        editor.take(ascii::carriage_return);
    } else {
        for (;;) {
            const bool from_keyboard = typed_at_the_keyboard(guest);
            const uint8_t character = next_character(guest);
            if (from_keyboard && character == ascii::ctrl_c) {
                // The line so far is dropped; a handler that returns makes the call again.
                guest.pc.log_output_service(editor.echoed + std::string(break_shown));
                guest.pc.log_service({size}, 0);
                take_break(guest);
                return;
            }
            if (!editor.take(character)) break;
        }
    }
    guest.pc.log_output_service(editor.echoed);
    const auto count = static_cast<uint8_t>(editor.line.size());
    auto at = [&](size_t i) { return static_cast<uint16_t>(offset + i); };
    bool written = service_writes(guest, segment, at(1), count);
    for (size_t i = 0; written && i < editor.line.size(); ++i)
        written = service_writes(guest, segment, at(2 + i), static_cast<uint8_t>(editor.line[i]));
    if (written) service_writes(guest, segment, at(2 + editor.line.size()), ascii::carriage_return);
    guest.pc.log_service({size}, count);
}

void input_status(Guest& guest) {
    guest.pc.begin_service(Op::dos_input_status);
    const uint8_t status = waiting_character(guest, false) ? pc::dos_char_waiting : 0;
    Registers& r = guest.registers;
    r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), status));
    guest.pc.log_service({}, status);
}

void flush_input(Guest& guest) {
    guest.pc.begin_service(Op::dos_flush_input);
    const uint8_t then = low(guest.registers.get(Reg::ax));
    guest.dos.pending_scan.reset();
    while (!guest.pc.keys().empty()) guest.pc.keys().pop();
    guest.pc.log_service({then}, 0);
    switch (then) {
    case pc::dos_char_in_echo:
    case pc::dos_direct_console:
    case pc::dos_char_in_raw:
    case pc::dos_char_in:
    case pc::dos_line_in:
        serve_dos_console(guest, then);
        return;
    default:
        return;   // flushed only
    }
}

void string_output(Guest& guest) {
    guest.pc.begin_service(Op::dos_string_out);
    Registers& r = guest.registers;
    const uint16_t segment = r.get(Reg::ds);
    const uint16_t offset = r.get(Reg::dx);
    // The text runs to its '$', wrapping at the segment's end as the
    // offset does; one with no '$' in the segment stops after it.
    std::string text;
    for (uint32_t i = 0; i < segment_bytes; ++i) {
        const uint8_t byte = guest.memory.byte(segment, static_cast<uint16_t>(offset + i));
        if (byte == pc::dos_string_end) break;
        text += static_cast<char>(byte);
    }
    r.set(Reg::ax, pc::word_of(high(r.get(Reg::ax)), pc::dos_string_end));
    guest.pc.log_output_service(text);
}

}  // namespace

bool serve_dos_console(Guest& guest, uint8_t function) {
    switch (function) {
    case pc::dos_char_in_echo: character_input(guest, Op::dos_char_in_echo, true, true); return true;
    case pc::dos_direct_console: direct_console(guest); return true;
    case pc::dos_char_in_raw: character_input(guest, Op::dos_char_in_raw, false, false); return true;
    case pc::dos_char_in: character_input(guest, Op::dos_char_in, false, true); return true;
    case pc::dos_string_out: string_output(guest); return true;
    case pc::dos_line_in: line_input(guest); return true;
    case pc::dos_input_status: input_status(guest); return true;
    case pc::dos_flush_input: flush_input(guest); return true;
    default: return false;
    }
}

}  // namespace rmkit::emu::detail
