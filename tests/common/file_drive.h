// The file cases' drive (conformance/file_drive.h) on each provider: put in
// memory or in a host folder, read back after a run, and the cases' output
// on the simulated PC that every other provider's run is held against.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <rmkit/platform/sim/sim_pc.h>

#include "conformance/file_drive.h"

namespace rmkit::testing {

using DriveContent = std::vector<std::pair<std::string, std::string>>;   // DOS path, bytes

inline DriveContent drive_after() {
    DriveContent content;
    for (const conformance::DriveFile& file : conformance::file_drive_after) content.emplace_back(file.path, file.bytes);
    return content;
}

inline std::vector<files::DiskFile> disk_before() {
    std::vector<files::DiskFile> disk;
    for (const conformance::DriveFile& file : conformance::file_drive_before)
        disk.push_back(files::DiskFile{file.path, file.bytes, attr_archive, conformance::file_drive_stamp});
    return disk;
}

inline DriveContent content_of(const std::vector<files::DiskFile>& disk) {
    DriveContent content;
    for (const files::DiskFile& file : disk) content.emplace_back(file.path, file.bytes);
    return content;
}

// The drive in a host folder, each file dated as DOS shows the stamp in
// local time.
inline void put_drive(const std::filesystem::path& folder) {
    const DosStamp stamp = conformance::file_drive_stamp;
    struct tm local{};
    local.tm_year = stamp.year() - 1900;
    local.tm_mon = stamp.month() - 1;
    local.tm_mday = stamp.day();
    local.tm_hour = stamp.hours();
    local.tm_min = stamp.minutes();
    local.tm_sec = stamp.seconds();
    local.tm_isdst = -1;
    const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    for (const conformance::DriveFile& file : conformance::file_drive_before) {
        std::string path = file.path;
        for (char& byte : path)
            if (byte == '\\') byte = '/';
        const std::filesystem::path host = folder / path;
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host, std::ios::binary) << file.bytes;
        utimensat(AT_FDCWD, host.c_str(), times, 0);
    }
}

// The files of a host folder as DOS paths with their bytes, in name order,
// less those named in `left_out` (a harness's own files).
inline DriveContent content_of(const std::filesystem::path& folder, const std::vector<std::string>& left_out = {}) {
    DriveContent content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string path = std::filesystem::relative(entry.path(), folder).string();
        for (char& byte : path)
            if (byte == '/') byte = '\\';
        bool skipped = false;
        for (const std::string& name : left_out) skipped = skipped || name == path;
        if (skipped) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        content.emplace_back(path, bytes.str());
    }
    std::sort(content.begin(), content.end());
    return content;
}

// The cases on the simulated PC: their output, and the drive they leave.
struct SimFileRun {
    std::string output;
    DriveContent after;
};

inline SimFileRun sim_file_cases() {
    sim::SimConfig config;
    config.files = disk_before();
    sim::SimPc pc(config);
    sim::run_routine(pc, conformance::run_file_cases);
    return SimFileRun{pc.output(), content_of(pc.disk()->files())};
}

}  // namespace rmkit::testing
