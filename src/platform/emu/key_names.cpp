/*
 * Turns key names, as a script of keystrokes spells them, into key codes. keys_named() splits a
 * line at blanks and looks up each word with key_named(), which takes a single character from the
 * host's scan-code table and a longer name from the list here. An unknown name is nullopt from the
 * lookup but an exception from the list.
 */
#include <rmkit/platform/emu/key_names.h>

#include <stdexcept>

#include <rmkit/convert/case.h>

#include "platform/host/key_tables.h"

namespace rmkit::emu {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

using host::keys::Special;
using host::keys::shift_codes;

constexpr KeyCode special(Special key) { return KeyCode{shift_codes(key).normal}; }

constexpr NamedKey named_keys[] = {
    {"esc", host::keys::esc_key},       {"enter", host::keys::enter_key},
    {"tab", host::keys::tab_key},       {"backspace", host::keys::backspace_key},
    {"space", KeyCode::of(0x39, ' ')},  {"up", special(Special::up)},
    {"down", special(Special::down)},   {"left", special(Special::left)},
    {"right", special(Special::right)}, {"home", special(Special::home)},
    {"end", special(Special::end)},     {"pgup", special(Special::page_up)},
    {"pgdn", special(Special::page_down)}, {"ins", special(Special::insert)},
    {"del", special(Special::del)},     {"f1", special(Special::f1)},
    {"f2", special(Special::f2)},       {"f3", special(Special::f3)},
    {"f4", special(Special::f4)},       {"f5", special(Special::f5)},
    {"f6", special(Special::f6)},       {"f7", special(Special::f7)},
    {"f8", special(Special::f8)},       {"f9", special(Special::f9)},
    {"f10", special(Special::f10)},
};

std::string lower(std::string_view text) {
    // The copy gives cvt_lower() characters it may change, with a terminating zero that a
    // string_view need not have.
    std::string result(text);
    cvt_lower(result.data());
    return result;
}

}  // namespace

std::optional<KeyCode> key_named(std::string_view name) {
    // A single character keeps its case, so 'A' and 'a' are looked up apart, while "ESC" and "esc"
    // are the same key.
    if (name.size() == 1) {
        const auto character = static_cast<uint8_t>(name[0]);
        // Checked before the lookup, which would otherwise read past the characters the table
        // covers.
        if (character >= host::keys::ascii_end) return std::nullopt;
        const uint8_t scan = host::keys::scan_by_character[character];
        if (scan == 0) return std::nullopt;
        return KeyCode::of(scan, character);
    }
    const std::string wanted = lower(name);
    for (const NamedKey& key : named_keys)
        if (key.name == wanted) return key.key;
    return std::nullopt;
}

// Blanks only separate, so the space key is written "space"; an empty line gives no keys.
std::vector<KeyCode> keys_named(std::string_view names) {
    std::vector<KeyCode> keys;
    size_t at = 0;
    while (at < names.size()) {
        if (names[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = names.find(' ', at);
        // The last word has no blank after it: in "up a", "up" ends at 2 and "a" runs from 3 to
        // the size, 4.
        if (end == std::string_view::npos) end = names.size();
        const std::string_view word = names.substr(at, end - at);
        const std::optional<KeyCode> key = key_named(word);
        if (!key) throw std::invalid_argument("no key is named '" + std::string(word) + "'");
        keys.push_back(*key);
        at = end;
    }
    return keys;
}

}  // namespace rmkit::emu
