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
// Ins and Del. Gray cursor keys carry character 00h. Bytes from 80h up (the
// pieces of UTF-8 characters) are no PC key and are dropped too.
class KeyDecoder {
public:
    // Feeds one byte; gives the key it completes, if any. No byte completes
    // more than one key.
    std::optional<KeyCode> feed(uint8_t byte);

    // Called when no byte followed within the Esc timeout: a lone Esc becomes
    // the Esc key, Esc O becomes Alt-O, an unfinished sequence is dropped.
    std::optional<KeyCode> expire();

    // Bytes are held that only a following byte or expire() can settle.
    bool pending() const { return state_ != State::ground; }

private:
    enum class State { ground, escape, csi, ss3, linux_function, skipping };
    static constexpr size_t max_parameter_bytes = 8;

    std::optional<KeyCode> in_ground(uint8_t byte);
    std::optional<KeyCode> after_escape(uint8_t byte);
    std::optional<KeyCode> in_csi(uint8_t byte);
    std::optional<KeyCode> in_ss3(uint8_t byte);
    std::optional<KeyCode> in_linux_function(uint8_t byte);
    std::optional<KeyCode> in_skipping(uint8_t byte);
    std::optional<KeyCode> restart_with(uint8_t byte);

    State state_ = State::ground;
    std::array<uint8_t, max_parameter_bytes> parameters_{};
    size_t parameter_count_ = 0;
};

}  // namespace rmkit::host
