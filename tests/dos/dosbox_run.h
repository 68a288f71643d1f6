// DOSBox runs for the tests: a folder mounted as drive C, a configuration
// whose start-up commands run a program there with redirected standard
// streams, and the files it leaves.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/child_process.h"

namespace rmkit::dostest {

// Folder of the built .COM programs.
std::filesystem::path dos_program_dir();

// The programs a DOSBox test needs that are not installed; empty when all are.
std::vector<std::string> missing_programs(const std::vector<std::string>& names);

// A scratch folder seen by DOSBox as drive C; removed with the object.
class DosDrive {
public:
    DosDrive();
    DosDrive(const DosDrive&) = delete;
    DosDrive& operator=(const DosDrive&) = delete;
    ~DosDrive();

    const std::filesystem::path& folder() const { return drive_; }
    void put(const std::string& name, const std::string& bytes) const;
    void copy_program(const std::string& name) const;  // from dos_program_dir()
    void copy_image(const std::filesystem::path& image) const;
    bool has(const std::string& name) const;
    std::string read(const std::string& name) const;

    // A configuration that mounts the drive, runs `commands` on it and exits.
    std::filesystem::path write_config(const std::vector<std::string>& commands) const;

private:
    std::filesystem::path root_;   // the configuration and DOSBox's log
    std::filesystem::path drive_;  // root_/c
};

// The commands that run `program` with its output in OUT_FILE and leave its
// exit status, as DOSBox's ERRORLEVEL shows it, in STATUS_FILE.
std::vector<std::string> commands_keeping_status(const DosDrive& drive, const std::string& program);
inline constexpr char out_file[] = "OUT.TXT";
inline constexpr char status_file[] = "STATUS.TXT";
inline constexpr char started_file[] = "STARTED.TXT";

// The same with the program's output left on the screen and its status in
// `status`.
std::vector<std::string> commands_keeping_status_only(const DosDrive& drive, const std::string& program,
                                                     const std::string& status);

// The commands that run each of `programs` in turn, the n-th (from 0) with
// its output in numbered_file("OUT", n) and its status in
// numbered_file("ST", n).
std::vector<std::string> commands_keeping_statuses(const DosDrive& drive,
                                                   const std::vector<std::string>& programs);
std::string numbered_file(const char* stem, size_t n);   // "OUT3.TXT"

// The status STATUS_FILE, or `file`, holds, if it holds one.
std::optional<int> read_status(const DosDrive& drive);
std::optional<int> read_status(const DosDrive& drive, const std::string& file);

// DOSBox with `config`, sound off, video through SDL's dummy driver (no
// window at all).
std::vector<std::string> dosbox_command(const std::filesystem::path& config);
ChildOptions dosbox_options(const DosDrive& drive);

}  // namespace rmkit::dostest
