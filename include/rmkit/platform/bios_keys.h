// The PC keyboard as the BIOS reports it (INT 16h): the scan codes of the
// character keys and the codes of the function, cursor and editing keys
// under each shift state. The host's terminal decoder and the key names of
// a key script both take their codes from here.
#pragma once

#include <stdint.h>

#include <rmkit/platform/ascii.h>
#include <rmkit/platform/port.h>

namespace rmkit::bios_keys {

// A key that sends a character, its unshifted and shifted characters.
struct CharacterKey {
    uint8_t scan;
    char normal;
    char shifted;
};

inline constexpr CharacterKey character_keys[] = {
    {0x02, '1', '!'},  {0x03, '2', '@'},  {0x04, '3', '#'},  {0x05, '4', '$'},
    {0x06, '5', '%'},  {0x07, '6', '^'},  {0x08, '7', '&'},  {0x09, '8', '*'},
    {0x0A, '9', '('},  {0x0B, '0', ')'},  {0x0C, '-', '_'},  {0x0D, '=', '+'},
    {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},  {0x12, 'e', 'E'},  {0x13, 'r', 'R'},
    {0x14, 't', 'T'},  {0x15, 'y', 'Y'},  {0x16, 'u', 'U'},  {0x17, 'i', 'I'},
    {0x18, 'o', 'O'},  {0x19, 'p', 'P'},  {0x1A, '[', '{'},  {0x1B, ']', '}'},
    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'},  {0x20, 'd', 'D'},  {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},  {0x23, 'h', 'H'},  {0x24, 'j', 'J'},  {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},  {0x27, ';', ':'},  {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'},  {0x31, 'n', 'N'},  {0x32, 'm', 'M'},
    {0x33, ',', '<'},  {0x34, '.', '>'},  {0x35, '/', '?'},  {0x39, ' ', ' '},
};

// The scan code of each ASCII character's key, 0 where no key sends it.
struct ScanTable {
    uint8_t scans[ascii::end];
    constexpr uint8_t operator[](uint8_t character) const { return scans[character]; }
};

inline constexpr ScanTable scan_by_character = [] {
    ScanTable table{};
    for (const CharacterKey& key : character_keys) {
        table.scans[static_cast<uint8_t>(key.normal)] = key.scan;
        table.scans[static_cast<uint8_t>(key.shifted)] = key.scan;
    }
    return table;
}();

// The code of the key that sends an ASCII character, with that character.
constexpr KeyCode character_key(uint8_t character) {
    return KeyCode::of(scan_by_character[character], character);
}

inline constexpr KeyCode esc{0x011B};
inline constexpr KeyCode enter{0x1C0D};
inline constexpr KeyCode tab{0x0F09};
inline constexpr KeyCode backspace{0x0E08};
inline constexpr KeyCode shift_tab{0x0F00};
inline constexpr KeyCode space = character_key(' ');

// The function, cursor and editing keys.
enum class Special : uint8_t {
    up, down, right, left, home, end, insert, del, page_up, page_down,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// A special key's codes under each shift state; 0 where only the enhanced
// keyboard functions report the combination.
struct ShiftCodes {
    uint16_t normal;
    uint16_t shift;
    uint16_t ctrl;
    uint16_t alt;
};

inline constexpr uint16_t enhanced_only = 0;
inline constexpr uint16_t function_key_step = 0x0100;   // F1 to F2 and on, in every shift state

inline constexpr ShiftCodes function_key_base{0x3B00, 0x5400, 0x5E00, 0x6800};   // F1

inline constexpr ShiftCodes cursor_and_editing_codes[] = {
    {0x4800, 0x4800, enhanced_only, enhanced_only},   // up
    {0x5000, 0x5000, enhanced_only, enhanced_only},   // down
    {0x4D00, 0x4D00, 0x7400, enhanced_only},          // right
    {0x4B00, 0x4B00, 0x7300, enhanced_only},          // left
    {0x4700, 0x4700, 0x7700, enhanced_only},          // home
    {0x4F00, 0x4F00, 0x7500, enhanced_only},          // end
    {0x5200, 0x5200, enhanced_only, enhanced_only},   // insert
    {0x5300, 0x5300, enhanced_only, enhanced_only},   // delete
    {0x4900, 0x4900, 0x8400, enhanced_only},          // page up
    {0x5100, 0x5100, 0x7600, enhanced_only},          // page down
};

inline constexpr uint8_t first_function_key = static_cast<uint8_t>(Special::f1);
inline constexpr uint8_t last_classic_function_key = static_cast<uint8_t>(Special::f10);
static_assert(sizeof cursor_and_editing_codes / sizeof cursor_and_editing_codes[0] == first_function_key);

constexpr ShiftCodes shift_codes(Special key) {
    const auto index = static_cast<uint8_t>(key);
    if (index < first_function_key) return cursor_and_editing_codes[index];
    if (index > last_classic_function_key) {
        return {enhanced_only, enhanced_only, enhanced_only, enhanced_only};   // F11, F12
    }
    const auto step = static_cast<uint16_t>((index - first_function_key) * function_key_step);
    return {static_cast<uint16_t>(function_key_base.normal + step),
            static_cast<uint16_t>(function_key_base.shift + step),
            static_cast<uint16_t>(function_key_base.ctrl + step),
            static_cast<uint16_t>(function_key_base.alt + step)};
}

// The code of a special key pressed alone.
constexpr KeyCode special_key(Special key) { return KeyCode{shift_codes(key).normal}; }

static_assert(shift_codes(Special::f10).normal == 0x4400);
static_assert(shift_codes(Special::f10).alt == 0x7100);
static_assert(scan_by_character['A'] == 0x1E && scan_by_character['?'] == 0x35);
static_assert(space == KeyCode{0x3920});

}  // namespace rmkit::bios_keys
