// Drive C as the file cases find it and as they leave it: every provider's
// harness puts these files on the drive (each with file_drive_stamp as its
// date and time), runs the cases and compares what is left.
#pragma once

#include <rmkit/files/file_types.h>

namespace conformance {

struct DriveFile {
    const char* path;
    const char* bytes;
};

inline constexpr DriveFile file_drive_before[] = {
    {"HELLO.TXT", "Hello, DOS!\r\n"}, {"EXIST.TXT", "x"}, {"LONGNAME.TXT", "long"},
    {"A1.C", "1"},                    {"A2.C", "22"},     {"AB.C", "333"},
    {"B.C", "4444"},                  {"SUB\\INNER.DAT", "inner"},
};

inline constexpr DriveFile file_drive_after[] = {
    {"A1.C", "1"},           {"A2.C", "22"},        {"AB.C", "333"}, {"B.C", "4444"},
    {"EXIST.TXT", ""},       {"HELLO.TXT", "Hello, DOS!\r\n"},       {"LONGNAME.TXT", "long"},
    {"SUB\\INNER.DAT", "inner"}, {"SUB\\MOVED.TXT", "xyc"},
};

inline constexpr rmkit::DosStamp file_drive_stamp = rmkit::DosStamp::of(2025, 6, 14, 9, 0, 0);

// Runs the file cases, one line each on standard output.
void run_file_cases();

}  // namespace conformance
