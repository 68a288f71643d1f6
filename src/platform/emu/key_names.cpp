#include <rmkit/platform/emu/key_names.h>

#include <stdexcept>

#include <rmkit/convert/case.h>

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/bios_keys.h>

namespace rmkit::emu {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

using bios_keys::Special;
using bios_keys::special_key;

constexpr NamedKey named_keys[] = {
    {"esc", bios_keys::esc},                  {"enter", bios_keys::enter},
    {"tab", bios_keys::tab},                  {"backspace", bios_keys::backspace},
    {"space", bios_keys::space},              {"up", special_key(Special::up)},
    {"down", special_key(Special::down)},     {"left", special_key(Special::left)},
    {"right", special_key(Special::right)},   {"home", special_key(Special::home)},
    {"end", special_key(Special::end)},       {"pgup", special_key(Special::page_up)},
    {"pgdn", special_key(Special::page_down)}, {"ins", special_key(Special::insert)},
    {"del", special_key(Special::del)},       {"f1", special_key(Special::f1)},
    {"f2", special_key(Special::f2)},         {"f3", special_key(Special::f3)},
    {"f4", special_key(Special::f4)},         {"f5", special_key(Special::f5)},
    {"f6", special_key(Special::f6)},         {"f7", special_key(Special::f7)},
    {"f8", special_key(Special::f8)},         {"f9", special_key(Special::f9)},
    {"f10", special_key(Special::f10)},
};

std::string lower(std::string_view text) {
    std::string result(text);
    cvt_lower(result.data());
    return result;
}

}  // namespace

std::optional<KeyCode> key_named(std::string_view name) {
    if (name.size() == 1) {
        const auto character = static_cast<uint8_t>(name[0]);
        if (character >= ascii::end || bios_keys::scan_by_character[character] == 0) return std::nullopt;
        return bios_keys::character_key(character);
    }
    const std::string wanted = lower(name);
    for (const NamedKey& key : named_keys)
        if (key.name == wanted) return key.key;
    return std::nullopt;
}

std::vector<KeyCode> keys_named(std::string_view names) {
    std::vector<KeyCode> keys;
    size_t at = 0;
    while (at < names.size()) {
        if (names[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = names.find(' ', at);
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
