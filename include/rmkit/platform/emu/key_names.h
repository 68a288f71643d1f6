// Keys by name, as a person writes a key script: "a b Esc Enter F1 Space".
#pragma once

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

}  // namespace rmkit::emu
