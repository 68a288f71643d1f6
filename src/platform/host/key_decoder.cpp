#include "platform/host/key_decoder.h"

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/bios_keys.h>

namespace rmkit::host {

namespace {

using bios_keys::Special;

// Control bytes that are a key of their own rather than Ctrl with a letter.
struct ControlKey {
    uint8_t byte;
    KeyCode key;
};

constexpr ControlKey control_keys[] = {
    {0x00, KeyCode{0x0300}},                    // Ctrl-2 (Ctrl-@, Ctrl-Space on many terminals)
    {ascii::backspace, bios_keys::backspace},   // on terminals that send BS
    {ascii::tab, bios_keys::tab},
    {ascii::carriage_return, bios_keys::enter},
    {0x1C, KeyCode{0x2B1C}},                    // Ctrl-backslash
    {0x1D, KeyCode{0x1B1D}},                    // Ctrl-]
    {0x1E, KeyCode{0x071E}},                    // Ctrl-6
    {0x1F, KeyCode{0x0C1F}},                    // Ctrl-minus
    {ascii::del, bios_keys::backspace},         // on most terminals
};

// The finals of ESC that begin a sequence or a string (ECMA-48); each also
// has a one-byte C1 form, 40h higher.
constexpr uint8_t csi_introducer = '[';
constexpr uint8_t ss3_introducer = 'O';
constexpr uint8_t dcs_introducer = 'P';
constexpr uint8_t sos_introducer = 'X';
constexpr uint8_t osc_introducer = ']';
constexpr uint8_t pm_introducer = '^';
constexpr uint8_t apc_introducer = '_';
constexpr uint8_t string_terminator = '\\';   // ST: ESC backslash
constexpr uint8_t c1_offset = 0x40;            // C1 control = its ESC final + 40h
constexpr uint8_t first_c1 = 0x80;
constexpr uint8_t last_c1 = 0x9F;

constexpr uint8_t linux_function_introducer = '[';   // ESC [ [ A to E: F1-F5 on the Linux console
constexpr uint8_t tilde_final = '~';
constexpr uint8_t back_tab_final = 'Z';
constexpr uint8_t x10_mouse_final = 'M';             // ESC [ M and three coordinates
constexpr uint8_t x10_mouse_coordinates = 3;

constexpr bool begins_string(uint8_t introducer) {
    return introducer == dcs_introducer || introducer == sos_introducer ||
           introducer == osc_introducer || introducer == pm_introducer ||
           introducer == apc_introducer;
}

// UTF-8: how many continuation bytes (80h-BFh) follow a lead byte; 0 for any
// byte that leads no character. C2h leads U+0080-U+00BF, whose first 32 are
// the C1 controls written as characters.
constexpr uint8_t utf8_two_byte_c1_lead = 0xC2;
constexpr bool is_utf8_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
constexpr uint8_t utf8_continuations(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

// Byte classes of a control sequence (ECMA-48): parameters 0-9 : ; < = > ?,
// intermediates blank to '/', finals '@' to '~'.
constexpr uint8_t first_parameter = 0x30;
constexpr uint8_t last_parameter = 0x3F;
constexpr uint8_t first_intermediate = 0x20;
constexpr uint8_t last_intermediate = 0x2F;
constexpr uint8_t first_final = 0x40;
constexpr uint8_t last_final = 0x7E;

constexpr bool is_parameter(uint8_t byte) { return byte >= first_parameter && byte <= last_parameter; }
constexpr bool is_intermediate(uint8_t byte) {
    return byte >= first_intermediate && byte <= last_intermediate;
}
constexpr bool is_final(uint8_t byte) { return byte >= first_final && byte <= last_final; }

// The modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4. When several are
// held the BIOS looks at Alt first, then Ctrl, then Shift.
constexpr unsigned no_modifier = 1;
constexpr unsigned shift_bit = 1;
constexpr unsigned alt_bit = 2;
constexpr unsigned ctrl_bit = 4;

std::optional<KeyCode> special_key(Special key, unsigned modifier) {
    const bios_keys::ShiftCodes codes = bios_keys::shift_codes(key);
    const unsigned held = modifier - no_modifier;
    uint16_t code = codes.normal;
    if (held & alt_bit) {
        code = codes.alt;
    } else if (held & ctrl_bit) {
        code = codes.ctrl;
    } else if (held & shift_bit) {
        code = codes.shift;
    }
    if (code == bios_keys::enhanced_only) return std::nullopt;
    return KeyCode{code};
}

struct FinalKey {
    uint8_t final;
    Special key;
};

// CSI 1;m <final> and SS3 <final>.
constexpr FinalKey letter_finals[] = {
    {'A', Special::up},   {'B', Special::down}, {'C', Special::right}, {'D', Special::left},
    {'H', Special::home}, {'F', Special::end},  {'P', Special::f1},    {'Q', Special::f2},
    {'R', Special::f3},   {'S', Special::f4},
};

// ESC [ [ <final> on the Linux console.
constexpr FinalKey linux_finals[] = {
    {'A', Special::f1}, {'B', Special::f2}, {'C', Special::f3}, {'D', Special::f4}, {'E', Special::f5},
};

struct NumberKey {
    unsigned number;
    Special key;
};

// CSI n;m ~ (7 and 8 are Home and End on rxvt, 11 to 15 F1 to F5 on older xterms).
constexpr NumberKey tilde_numbers[] = {
    {1, Special::home},    {2, Special::insert},  {3, Special::del},  {4, Special::end},
    {5, Special::page_up}, {6, Special::page_down}, {7, Special::home}, {8, Special::end},
    {11, Special::f1},     {12, Special::f2},     {13, Special::f3},  {14, Special::f4},
    {15, Special::f5},     {17, Special::f6},     {18, Special::f7},  {19, Special::f8},
    {20, Special::f9},     {21, Special::f10},    {23, Special::f11}, {24, Special::f12},
};

// The entry of `table` whose `field` is `wanted`, or null.
template <typename Entry, size_t size, typename Field>
const Entry* find_entry(const Entry (&table)[size], Field Entry::*field, Field wanted) {
    for (const Entry& entry : table) {
        if (entry.*field == wanted) return &entry;
    }
    return nullptr;
}

std::optional<KeyCode> final_key(const FinalKey* entry, unsigned modifier) {
    if (entry == nullptr) return std::nullopt;
    return special_key(entry->key, modifier);
}

// The two numbers of "n;m", each 1 when left out.
struct Parameters {
    unsigned number = 1;
    unsigned modifier = no_modifier;
    bool valid = true;
};

Parameters parse_parameters(const uint8_t* bytes, size_t count) {
    constexpr size_t max_fields = 2;
    constexpr unsigned decimal_base = 10;
    Parameters result;
    unsigned fields[max_fields] = {0, 0};
    bool given[max_fields] = {false, false};
    size_t field = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        if (byte == ';') {
            if (++field == max_fields) return Parameters{.valid = false};
        } else if (byte >= '0' && byte <= '9') {
            fields[field] = fields[field] * decimal_base + (byte - '0');
            given[field] = true;
        } else {
            return Parameters{.valid = false};   // private markers such as '?' or '>'
        }
    }
    if (given[0]) result.number = fields[0];
    if (given[1]) result.modifier = fields[1];
    if (result.modifier < no_modifier) result.valid = false;
    return result;
}

std::optional<KeyCode> plain_key(uint8_t byte) {
    if (byte >= ascii::end) return std::nullopt;
    for (const ControlKey& control : control_keys) {
        if (control.byte == byte) return control.key;
    }
    constexpr uint8_t ctrl_a = 0x01;
    constexpr uint8_t ctrl_z = 0x1A;
    if (byte >= ctrl_a && byte <= ctrl_z) {
        const uint8_t letter = static_cast<uint8_t>('a' + (byte - ctrl_a));
        return KeyCode::of(bios_keys::scan_by_character[letter], byte);
    }
    if (byte < ascii::first_printable) return std::nullopt;
    return bios_keys::character_key(byte);
}

// Alt with a key: letters and the top row have codes of their own.
std::optional<KeyCode> alt_key(uint8_t byte) {
    constexpr uint8_t top_row_first_scan = bios_keys::scan_by_character['1'];
    constexpr uint8_t top_row_last_scan = bios_keys::scan_by_character['='];
    constexpr uint8_t alt_top_row_offset = 0x76;   // Alt-1 is 7800h
    if (byte == ' ') return bios_keys::space;   // Alt-Space reports the plain space
    if (byte >= ascii::end) return std::nullopt;
    const uint8_t scan = bios_keys::scan_by_character[byte];
    constexpr uint8_t lower_case_bit = 0x20;
    const auto folded = static_cast<uint8_t>(byte | lower_case_bit);
    const bool letter = folded >= 'a' && folded <= 'z';
    if (letter) return KeyCode::of(scan, 0);
    if (scan >= top_row_first_scan && scan <= top_row_last_scan) {
        return KeyCode::of(static_cast<uint8_t>(scan + alt_top_row_offset), 0);
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyCode> KeyDecoder::feed(uint8_t byte) {
    if (byte < ascii::end) utf8_bytes_left_ = 0;   // a UTF-8 character cut short
    switch (state_) {
    case State::ground: return in_ground(byte);
    case State::escape: return after_escape(byte);
    case State::csi:
    case State::ss3: return in_csi(byte);
    case State::linux_function: return in_linux_function(byte);
    case State::skipping: return in_skipping(byte);
    case State::mouse_report: return in_mouse_report(byte);
    case State::control_string: return in_control_string(byte);
    case State::control_string_escape: return after_string_escape(byte);
    }
    return std::nullopt;
}

std::optional<KeyCode> KeyDecoder::expire() {
    const State was = state_;
    state_ = State::ground;
    if (was == State::escape) return bios_keys::esc;
    // Esc and an introducer with nothing after it were Alt with that key.
    const bool bare = (was == State::ss3 && parameter_count_ == 0) ||
                      (was == State::control_string && !string_has_bytes_);
    if (bare && !c1_) return alt_key(introducer_);
    return std::nullopt;
}

// Follows UTF-8 through the bytes from 80h up: gives the C1 control a byte
// stands for (one outside any character, or the second byte of C2h 80h-9Fh),
// nothing for the pieces of other characters.
std::optional<uint8_t> KeyDecoder::c1_control(uint8_t byte) {
    if (utf8_bytes_left_ > 0 && is_utf8_continuation(byte)) {
        --utf8_bytes_left_;
        const bool c1_character = utf8_lead_ == utf8_two_byte_c1_lead && byte <= last_c1;
        return c1_character ? std::optional<uint8_t>(byte) : std::nullopt;
    }
    utf8_lead_ = byte;
    utf8_bytes_left_ = utf8_continuations(byte);
    if (byte >= first_c1 && byte <= last_c1) return byte;   // outside any character
    return std::nullopt;
}

std::optional<KeyCode> KeyDecoder::in_ground(uint8_t byte) {
    if (byte == ascii::escape) {
        state_ = State::escape;
        return std::nullopt;
    }
    if (byte < ascii::end) return plain_key(byte);
    // No byte from 80h up is a key: a C1 control may begin a sequence,
    // anything else is a piece of a character.
    if (const std::optional<uint8_t> c1 = c1_control(byte)) {
        introduce(static_cast<uint8_t>(*c1 - c1_offset), true);
    }
    return std::nullopt;
}

std::optional<KeyCode> KeyDecoder::after_escape(uint8_t byte) {
    // Esc twice is the Esc key, then the start of whatever follows.
    if (byte == ascii::escape) return bios_keys::esc;
    if (introduce(byte, false)) return std::nullopt;
    state_ = State::ground;
    return alt_key(byte);
}

// Begins the sequence or string that ESC `introducer` (or its C1 form)
// begins; false for any other byte.
bool KeyDecoder::introduce(uint8_t introducer, bool c1) {
    introducer_ = introducer;
    c1_ = c1;
    parameter_count_ = 0;
    string_has_bytes_ = false;
    if (introducer == csi_introducer) {
        state_ = State::csi;
    } else if (introducer == ss3_introducer) {
        state_ = State::ss3;
    } else if (begins_string(introducer)) {
        state_ = State::control_string;
    } else {
        state_ = State::ground;
        return false;
    }
    return true;
}

std::optional<KeyCode> KeyDecoder::in_csi(uint8_t byte) {
    if (is_parameter(byte)) {
        if (parameter_count_ == max_parameter_bytes) {
            state_ = State::skipping;
        } else {
            parameters_[parameter_count_++] = byte;
        }
        return std::nullopt;
    }
    if (is_intermediate(byte)) {
        state_ = State::skipping;   // no key sequence has intermediates
        return std::nullopt;
    }
    if (!is_final(byte)) return restart_with(byte);

    const bool ss3 = state_ == State::ss3;
    state_ = State::ground;
    if (!ss3 && byte == linux_function_introducer && parameter_count_ == 0) {
        state_ = State::linux_function;
        return std::nullopt;
    }
    if (!ss3 && byte == x10_mouse_final && parameter_count_ == 0) {
        state_ = State::mouse_report;
        mouse_bytes_left_ = x10_mouse_coordinates;
        mouse_continuation_ = false;
        return std::nullopt;
    }
    const Parameters parameters = parse_parameters(parameters_.data(), parameter_count_);
    if (!parameters.valid) return std::nullopt;
    if (!ss3 && byte == tilde_final) {
        const NumberKey* entry = find_entry(tilde_numbers, &NumberKey::number, parameters.number);
        if (entry == nullptr) return std::nullopt;
        return special_key(entry->key, parameters.modifier);
    }
    if (!ss3 && byte == back_tab_final && parameter_count_ == 0) return bios_keys::shift_tab;
    if (parameters.number != 1) return std::nullopt;
    return final_key(find_entry(letter_finals, &FinalKey::final, byte), parameters.modifier);
}

std::optional<KeyCode> KeyDecoder::in_linux_function(uint8_t byte) {
    if (!is_final(byte)) return restart_with(byte);
    state_ = State::ground;
    return final_key(find_entry(linux_finals, &FinalKey::final, byte), no_modifier);
}

std::optional<KeyCode> KeyDecoder::in_skipping(uint8_t byte) {
    if (is_parameter(byte) || is_intermediate(byte)) return std::nullopt;
    if (is_final(byte)) {
        state_ = State::ground;
        return std::nullopt;
    }
    return restart_with(byte);
}

// Each coordinate is one raw byte, or in xterm's UTF-8 mode a character of
// up to two bytes: a lead byte C2h-DFh takes the continuation after it. (A
// raw coordinate of C2h-DFh followed by one of 80h-BFh reads the same way;
// the report then takes one byte more.)
std::optional<KeyCode> KeyDecoder::in_mouse_report(uint8_t byte) {
    if (mouse_continuation_) {
        mouse_continuation_ = false;
        if (is_utf8_continuation(byte)) {
            if (mouse_bytes_left_ == 0) state_ = State::ground;
            return std::nullopt;
        }
        // The last coordinate was a raw byte after all: this one is fresh.
        if (mouse_bytes_left_ == 0) return restart_with(byte);
    }
    --mouse_bytes_left_;
    mouse_continuation_ = utf8_continuations(byte) == 1;
    if (mouse_bytes_left_ == 0 && !mouse_continuation_) state_ = State::ground;
    return std::nullopt;
}

std::optional<KeyCode> KeyDecoder::in_control_string(uint8_t byte) {
    if (byte == ascii::escape) {
        state_ = State::control_string_escape;
        return std::nullopt;
    }
    // BEL ends an OSC too, as xterm takes it.
    const bool bell_ends = byte == ascii::bell && introducer_ == osc_introducer;
    const bool st = byte >= ascii::end && c1_control(byte) == string_terminator + c1_offset;
    if (bell_ends || st) state_ = State::ground;
    string_has_bytes_ = true;
    return std::nullopt;
}

std::optional<KeyCode> KeyDecoder::after_string_escape(uint8_t byte) {
    if (byte == string_terminator) {
        state_ = State::ground;
        return std::nullopt;
    }
    // The string was cut short by the start of an escape sequence.
    state_ = State::escape;
    return after_escape(byte);
}

// A byte that cannot belong to the sequence under way: the sequence is
// dropped and the byte read afresh (often the Esc of the next key).
std::optional<KeyCode> KeyDecoder::restart_with(uint8_t byte) {
    state_ = State::ground;
    return in_ground(byte);
}

}  // namespace rmkit::host
