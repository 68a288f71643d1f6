// DOS's names: a part of a path is at most eight characters, a dot and at
// most three more, in upper case; a path names the drive, the folders from
// the root down and the last part, in at most 64 bytes. One reading of them
// for every provider that keeps files itself (the simulated PC, the host,
// the CPU emulator's runner).
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace rmkit {

inline constexpr size_t dos_path_max = 64;         // bytes before the NUL
inline constexpr uint8_t dos_path_depth_max = 32;  // parts of "A\B\..." in 64 bytes
inline constexpr uint8_t dos_name_text_max = 12;   // "NAME1234.EXT"
inline constexpr uint8_t dos_base_length = 8;
inline constexpr uint8_t dos_extension_length = 3;

// A name as DOS's directory entry holds it: eight bytes of name and three of
// extension, each filled out with blanks. In a pattern, '?' stands for any
// byte, the filling blank included.
struct DosName {
    char bytes[dos_base_length + dos_extension_length];

    constexpr bool operator==(const DosName&) const = default;
};

// One part of a path, `length` bytes without a separator in them, as a
// name: false when it is no 8.3 name (nothing before the dot, a second dot)
// or holds a byte DOS refuses in a name (control characters, the blank,
// "+,./:;<=>[\]|" and, in a name but not in a pattern, '?' and '*').
// Lower-case letters become upper case; a longer side of the dot is cut to
// eight or three bytes, as DOS cuts it. In a pattern, '*' fills the rest of
// its side with '?' and what follows it there is ignored.
bool dos_name_of(const char* text, size_t length, DosName& name);
bool dos_pattern_of(const char* text, size_t length, DosName& pattern);

bool dos_name_matches(const DosName& pattern, const DosName& name);
bool dos_name_is_pattern(const DosName& name);   // holds a '?'

// The name as DOS shows it ("README.TXT", "MAKEFILE"), NUL-ended, into room
// for dos_name_text_max + 1 bytes; gives its length.
uint8_t dos_name_text(const DosName& name, char* text);

// The devices DOS finds by name in any folder, whatever the extension.
enum class DosDevice : uint8_t {
    none,
    console,   // CON
    null,      // NUL
    other,     // AUX, PRN, CLOCK$, COM1-4, LPT1-3: not on these providers
};
DosDevice dos_device_of(const DosName& name);

// A path with "." and ".." taken out: the parts from the root down, the last
// one a name or a pattern. The current folder is always the root.
struct DosPath {
    uint8_t depth;
    DosName parts[dos_path_depth_max];

    constexpr const DosName& last() const { return parts[depth - 1]; }
};

enum class PathLast : uint8_t { name, pattern };

// Reads a NUL-ended path (at most dos_path_max bytes; bytes past the NUL are
// never read): an optional "C:", separators '\' or '/', parts as above.
// Repeated separators count as one. Gives dos_ok, or DOS's error: path not
// found for a path that is too long, names another drive, climbs above the
// root, has a folder part that is no name or a byte no name may hold; file
// not found when the last part is otherwise no name, or there is none.
uint16_t dos_path_of(const char* text, PathLast last, DosPath& path);

// The drive every provider that keeps files itself offers.
inline constexpr char dos_only_drive = 'C';

}  // namespace rmkit
