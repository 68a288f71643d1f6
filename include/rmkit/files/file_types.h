// What DOS's file services take and give: the result of a call with DOS's
// error code beside it, the codes themselves, file attributes, open modes,
// seek origins, the packed date and time, and the record a search fills.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <rmkit/platform/dos_errors.h>

namespace rmkit {

// A value a DOS service gave, or the error it gave instead (value then 0).
template <typename T>
struct FileResult {
    T value;
    uint16_t error;

    constexpr bool ok() const { return error == dos_ok; }
    static constexpr FileResult failed(uint16_t code) { return FileResult{T{}, code}; }
};

// What a DOS service that gives nothing else gives: its error, or none.
struct FileStatus {
    uint16_t error;

    constexpr bool ok() const { return error == dos_ok; }
};

// A DOS file handle: 0-4 the standard ones, at most 20 per program.
using FileHandle = uint16_t;
inline constexpr uint16_t dos_handles_per_program = 20;
inline constexpr uint16_t dos_standard_handles = 5;   // input, output, error, AUX, PRN

// The largest file DOS keeps without FAT32. A write that would pass it
// writes what fits, as on a full disk.
inline constexpr uint32_t dos_file_size_max = 0x7FFFFFFF;

// File attributes (the directory entry's byte, CX of fn 43h and 4Eh).
inline constexpr uint8_t attr_read_only = 0x01;
inline constexpr uint8_t attr_hidden = 0x02;
inline constexpr uint8_t attr_system = 0x04;
inline constexpr uint8_t attr_volume = 0x08;
inline constexpr uint8_t attr_directory = 0x10;
inline constexpr uint8_t attr_archive = 0x20;
// What fn 3Ch may give a new file: a volume label or folder is not made so.
inline constexpr uint8_t attr_settable = attr_read_only | attr_hidden | attr_system | attr_archive;

// The access code of fn 3Dh (AL's low bits).
enum class FileAccess : uint8_t { read = 0, write = 1, read_write = 2 };
inline constexpr uint8_t file_access_mask = 0x07;

// The origin of fn 42h (AL).
enum class SeekFrom : uint8_t { start = 0, current = 1, end = 2 };

// DOS's packed date and time: time = hours << 11 | minutes << 5 | seconds / 2,
// date = (year - 1980) << 9 | month << 5 | day.
struct DosStamp {
    uint16_t time;
    uint16_t date;

    static constexpr DosStamp of(uint16_t year, uint8_t month, uint8_t day, uint8_t hours,
                                 uint8_t minutes, uint8_t seconds) {
        return DosStamp{static_cast<uint16_t>(hours << 11 | minutes << 5 | seconds / 2),
                        static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day)};
    }
    constexpr uint16_t year() const { return static_cast<uint16_t>(1980 + (date >> 9)); }
    constexpr uint8_t month() const { return static_cast<uint8_t>(date >> 5 & 0x0F); }
    constexpr uint8_t day() const { return static_cast<uint8_t>(date & 0x1F); }
    constexpr uint8_t hours() const { return static_cast<uint8_t>(time >> 11); }
    constexpr uint8_t minutes() const { return static_cast<uint8_t>(time >> 5 & 0x3F); }
    constexpr uint8_t seconds() const { return static_cast<uint8_t>((time & 0x1F) * 2); }
    constexpr bool operator==(const DosStamp&) const = default;
};

// The disk transfer area as fn 4Eh and 4Fh fill it. DOS keeps the search's
// own state in the first 21 bytes; the next search call takes it from there,
// so one record is one search.
struct FindData {
    uint8_t search[21];
    uint8_t attributes;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13];   // "NAME.EXT" and a NUL
} __attribute__((packed));
static_assert(sizeof(FindData) == 43, "the search record DOS fills is 43 bytes");
static_assert(offsetof(FindData, attributes) == 0x15 && offsetof(FindData, time) == 0x16 &&
                  offsetof(FindData, date) == 0x18 && offsetof(FindData, size) == 0x1A &&
                  offsetof(FindData, name) == 0x1E,
              "the offsets DOS fills");

}  // namespace rmkit
