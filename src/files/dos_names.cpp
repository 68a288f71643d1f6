#include <rmkit/files/dos_names.h>

#include <rmkit/files/file_types.h>

namespace rmkit {

namespace {

constexpr char blank = ' ';
constexpr char any_byte = '?';
constexpr char any_rest = '*';
constexpr char dot = '.';

bool is_separator(char byte) { return byte == '\\' || byte == '/'; }

// The bytes a name may not hold beyond control characters and the blank;
// the two wildcards are a pattern's and checked apart.
bool refused(char byte) {
    constexpr char list[] = "\"+,./:;<=>[\\]|";
    if (static_cast<uint8_t>(byte) < static_cast<uint8_t>(blank)) return true;
    for (const char listed : list)
        if (listed != '\0' && byte == listed) return true;
    return false;
}

char upper(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

// Why a part is no name: a byte DOS refuses in any name makes the path
// unusable; anything else (a blank, a wildcard, a second dot, no name before
// the dot) only means there is no such file.
enum class NameRead : uint8_t { fits, refused_byte, no_name };

// Fills one side of the dot, `room` bytes from `out`. Bytes beyond the room
// are dropped, as DOS drops them.
NameRead fill_side(const char* text, size_t length, char* out, uint8_t room, bool pattern) {
    for (uint8_t i = 0; i < room; ++i) out[i] = blank;
    bool starred = false;
    for (size_t i = 0; i < length; ++i) {
        const char byte = text[i];
        if (byte == any_byte || byte == any_rest) {
            if (!pattern) return NameRead::no_name;
        } else if (byte == blank) {
            return NameRead::no_name;
        } else if (refused(byte)) {
            return NameRead::refused_byte;
        }
        if (pattern && byte == any_rest && !starred) {
            for (size_t j = i; j < room; ++j) out[j] = any_byte;
            starred = true;
        }
        if (i < room && !starred) out[i] = upper(byte);
    }
    return NameRead::fits;
}

NameRead read_name(const char* text, size_t length, DosName& name, bool pattern) {
    size_t base = 0;
    while (base < length && text[base] != dot) ++base;
    if (base == 0) return NameRead::no_name;
    const size_t after = base < length ? base + 1 : length;
    for (size_t i = after; i < length; ++i)
        if (text[i] == dot) return NameRead::no_name;
    const NameRead front = fill_side(text, base, name.bytes, dos_base_length, pattern);
    if (front != NameRead::fits) return front;
    return fill_side(text + after, length - after, name.bytes + dos_base_length, dos_extension_length, pattern);
}

bool same_base(const DosName& name, const char* device) {
    uint8_t i = 0;
    for (; device[i] != '\0'; ++i)
        if (name.bytes[i] != device[i]) return false;
    for (; i < dos_base_length; ++i)
        if (name.bytes[i] != blank) return false;
    return true;
}

bool is_dots(const char* text, size_t length, size_t dots) {
    if (length != dots) return false;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != dot) return false;
    return true;
}

}  // namespace

bool dos_name_of(const char* text, size_t length, DosName& name) {
    return read_name(text, length, name, false) == NameRead::fits;
}

bool dos_pattern_of(const char* text, size_t length, DosName& pattern) {
    return read_name(text, length, pattern, true) == NameRead::fits;
}

bool dos_name_matches(const DosName& pattern, const DosName& name) {
    for (size_t i = 0; i < sizeof pattern.bytes; ++i)
        if (pattern.bytes[i] != any_byte && pattern.bytes[i] != name.bytes[i]) return false;
    return true;
}

bool dos_name_is_pattern(const DosName& name) {
    for (const char byte : name.bytes)
        if (byte == any_byte) return true;
    return false;
}

uint8_t dos_name_text(const DosName& name, char* text) {
    uint8_t length = 0;
    for (uint8_t i = 0; i < dos_base_length && name.bytes[i] != blank; ++i) text[length++] = name.bytes[i];
    const char* extension = name.bytes + dos_base_length;
    if (extension[0] != blank) {
        text[length++] = dot;
        for (uint8_t i = 0; i < dos_extension_length && extension[i] != blank; ++i)
            text[length++] = extension[i];
    }
    text[length] = '\0';
    return length;
}

DosDevice dos_device_of(const DosName& name) {
    if (same_base(name, "CON")) return DosDevice::console;
    if (same_base(name, "NUL")) return DosDevice::null;
    constexpr const char* others[] = {"AUX",  "PRN",  "CLOCK$", "COM1", "COM2", "COM3",
                                      "COM4", "LPT1", "LPT2",   "LPT3"};
    for (const char* other : others)
        if (same_base(name, other)) return DosDevice::other;
    return DosDevice::none;
}

uint16_t dos_path_of(const char* text, PathLast last, DosPath& path) {
    size_t length = 0;
    while (length <= dos_path_max && text[length] != '\0') ++length;
    if (length > dos_path_max) return dos_error_path_not_found;

    size_t at = 0;
    if (length >= 2 && text[1] == ':') {
        if (upper(text[0]) != dos_only_drive) return dos_error_path_not_found;
        at = 2;
    }
    if (at < length && is_separator(text[at])) ++at;

    path.depth = 0;
    while (true) {
        size_t end = at;
        while (end < length && !is_separator(text[end])) ++end;
        const char* part = text + at;
        const size_t part_length = end - at;
        const bool is_last = end == length;
        if (is_dots(part, part_length, 1)) {
            if (is_last) return dos_error_file_not_found;
        } else if (is_dots(part, part_length, 2)) {
            if (path.depth == 0) return dos_error_path_not_found;
            --path.depth;
            if (is_last) return dos_error_file_not_found;
        } else if (is_last) {
            if (part_length == 0) return dos_error_file_not_found;
            const NameRead read = read_name(part, part_length, path.parts[path.depth], last == PathLast::pattern);
            if (read == NameRead::refused_byte) return dos_error_path_not_found;
            if (read == NameRead::no_name) return dos_error_file_not_found;
            ++path.depth;
            return dos_ok;
        } else if (part_length != 0) {   // DOS reads "A\\B" as "A\B"
            if (path.depth == dos_path_depth_max - 1) return dos_error_path_not_found;
            if (!dos_name_of(part, part_length, path.parts[path.depth])) return dos_error_path_not_found;
            ++path.depth;
        }
        at = end + 1;
    }
}

}  // namespace rmkit
