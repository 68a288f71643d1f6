// Turns the bytes a terminal sends for keystrokes into BIOS key codes (scan
// code high, character low), for the sequences of xterm, VT220/tmux and the
// Linux console. Pure: bytes in, keys out; the caller owns the clock that
// tells a lone Esc from the start of a sequence.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <optional>

#include <rmkit/platform/port.h>

namespace rmkit::host {

// Keys delivered are those INT 16h functions 00h/01h report. The keys only
// the enhanced functions report are dropped, as those functions drop them:
// F11 and F12 in every combination; Alt with punctuation, Enter, Esc,
// Backspace, Tab and the cursor and editing keys; Ctrl with Tab, Up, Down,
// Ins and Del. Gray cursor keys carry character 00h. UTF-8 characters are no
// PC key and are dropped too. What a terminal sends that is no key at all is
// dropped whole: control strings (OSC, DCS, SOS, PM, APC, up to ST, or BEL
// for OSC, of any length: one whose end was lost ends at the first pause of
// the Esc timeout, so it swallows no key typed later), mouse reports (X10's
// three coordinates, raw bytes or UTF-8 characters; SGR's and urxvt's are
// sequences no key has), and the C1 controls other than CSI and SS3, which
// start sequences as ESC [ and ESC O do.
class KeyDecoder {
public:
    // Feeds one byte; gives the key it completes, if any. No byte completes
    // more than one key.
    std::optional<KeyCode> feed(uint8_t byte);

    // Called when no byte followed within the Esc timeout: a lone Esc becomes
    // the Esc key, Esc and a letter that could start a sequence (O, P, X)
    // becomes Alt with it, an unfinished sequence or string is dropped.
    std::optional<KeyCode> expire();

    // Bytes are held that only a following byte or expire() can settle.
    bool pending() const { return state_ != State::ground; }

private:
    enum class State {
        ground,
        escape,
        csi,
        ss3,
        linux_function,
        skipping,                // the rest of a sequence that is no key
        mouse_report,            // the coordinates of an X10 mouse report
        control_string,
        control_string_escape,   // an Esc inside a control string: ST or a new sequence
    };
    static constexpr size_t max_parameter_bytes = 8;

    std::optional<KeyCode> in_ground(uint8_t byte);
    std::optional<KeyCode> after_escape(uint8_t byte);
    bool introduce(uint8_t introducer, bool c1);
    std::optional<KeyCode> in_csi(uint8_t byte);
    std::optional<KeyCode> in_linux_function(uint8_t byte);
    std::optional<KeyCode> in_skipping(uint8_t byte);
    std::optional<KeyCode> in_mouse_report(uint8_t byte);
    std::optional<KeyCode> in_control_string(uint8_t byte);
    std::optional<KeyCode> after_string_escape(uint8_t byte);
    std::optional<KeyCode> restart_with(uint8_t byte);
    std::optional<uint8_t> c1_control(uint8_t byte);

    State state_ = State::ground;
    uint8_t introducer_ = 0;   // the 7-bit final of ESC that began the sequence or string
    bool c1_ = false;          // ... which came as its one-byte C1 form
    std::array<uint8_t, max_parameter_bytes> parameters_{};
    size_t parameter_count_ = 0;
    bool string_has_bytes_ = false;
    uint8_t mouse_bytes_left_ = 0;     // coordinates still to come
    bool mouse_continuation_ = false;  // the next byte may end a UTF-8 coordinate
    uint8_t utf8_lead_ = 0;          // the first byte of the UTF-8 character under way
    uint8_t utf8_bytes_left_ = 0;    // its continuation bytes still to come
};

}  // namespace rmkit::host
