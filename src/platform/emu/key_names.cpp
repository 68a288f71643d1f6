/*
 * Turns written names of keys into key codes: one name, a list of words, or a script whose words
 * may also be times. key_named does the lookup and answers nothing for a name it does not know;
 * the list functions split their text at white space and turn that nothing into
 * std::invalid_argument, so one bad word fails the whole text.
 */
#include <rmkit/platform/emu/key_names.h>

#include <charconv>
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

// The names are in lower case because key_named compares them with lowered input; an entry with a
// capital would never be found.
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
    // A single character is taken as it stands, before any lowering, so "A" and "a" look up
    // different entries.
    if (name.size() == 1) {
        const auto character = static_cast<uint8_t>(name[0]);
        // The range test comes first because the character indexes the table, where a zero means
        // no key gives it.
        if (character >= ascii::end || bios_keys::scan_by_character[character] == 0) return std::nullopt;
        return bios_keys::character_key(character);
    }
    const std::string wanted = lower(name);
    for (const NamedKey& key : named_keys)
        if (key.name == wanted) return key.key;
    return std::nullopt;
}

namespace {

bool separates(char character) { return character == ' ' || character == '\t' || character == '\n' || character == '\r'; }

// Calls `each` with every word of `text`.
template <typename Each>
void for_each_word(std::string_view text, Each each) {
    size_t at = 0;
    // Runs of separators are skipped, so no empty word is passed on, and an empty text makes no
    // call.
    while (at < text.size()) {
        if (separates(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !separates(text[end])) ++end;
        each(text.substr(at, end - at));
        at = end;
    }
}

KeyCode key_of_word(std::string_view word) {
    const std::optional<KeyCode> key = key_named(word);
    if (!key) throw std::invalid_argument("no key is named '" + std::string(word) + "'");
    return *key;
}

// "@2s", "@250ms": the time the word names.
uint64_t time_of_word(std::string_view word) {
    uint64_t unit_ns = 0;
    std::string_view digits = word.substr(1);
    // "ms" is tried before "s", which also ends it: "@250ms" would otherwise leave "250m" as its
    // digits.
    if (digits.ends_with("ms")) {
        unit_ns = 1'000'000;
        digits.remove_suffix(2);
    } else if (digits.ends_with("s")) {
        unit_ns = 1'000'000'000;
        digits.remove_suffix(1);
    }
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars may stop early, as at the point in "1.5", so all the digits must be used up. The
    // zero unit is tested before the division by it, and that division keeps the product within 64
    // bits. "@2s" gives 2 * 1,000,000,000 ns.
    if (unit_ns == 0 || digits.empty() || error != std::errc{} || stop != digits.data() + digits.size() ||
        value > UINT64_MAX / unit_ns)
        throw std::invalid_argument("'" + std::string(word) + "' is no time such as @2s or @250ms");
    return value * unit_ns;
}

}  // namespace

std::vector<KeyCode> keys_named(std::string_view names) {
    std::vector<KeyCode> keys;
    for_each_word(names, [&](std::string_view word) { keys.push_back(key_of_word(word)); });
    return keys;
}

std::vector<ScriptedKey> key_script_named(std::string_view script) {
    std::vector<ScriptedKey> keys;
    // A time holds for the keys after it until the next time: in "a @2s b c", a has none and b and
    // c both carry 2,000,000,000.
    std::optional<uint64_t> after_ns;
    for_each_word(script, [&](std::string_view word) {
        // A lone "@" is the key of that character.
        if (word.size() > 1 && word[0] == '@') {
            after_ns = time_of_word(word);
        } else {
            keys.push_back({key_of_word(word), after_ns});
        }
    });
    return keys;
}

}  // namespace rmkit::emu
