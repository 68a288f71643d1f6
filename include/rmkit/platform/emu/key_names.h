// Keys by name, as a person writes a key script: "a b Esc Enter F1 Space".
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rmkit/platform/port.h>

namespace rmkit::emu {

// The BIOS code of one key: a single printable character (its unshifted or
// shifted key), or one of Esc, Enter, Tab, Backspace, Space, F1-F10, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del (any letter case).
std::optional<KeyCode> key_named(std::string_view name);

// The keys of a blank-separated list; throws std::invalid_argument naming
// the first word that is no key.
std::vector<KeyCode> keys_named(std::string_view names);

// A key of a script: typed when the program waits for one, or once the
// program has run this long (virtual time from its start).
struct ScriptedKey {
    KeyCode key;
    std::optional<uint64_t> after_ns;
};

// A key script: key names separated by blanks, tabs or line ends, where a
// word "@2s" or "@250ms" makes the keys after it typed at that time of the
// program's instead of when it waits ("a b @2s q"). Throws
// std::invalid_argument naming the first word that is neither.
std::vector<ScriptedKey> key_script_named(std::string_view script);

}  // namespace rmkit::emu
