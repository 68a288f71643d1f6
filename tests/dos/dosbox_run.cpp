/*
 * Prepares a scratch drive and a configuration for DOSBox, and reads back what a run leaves there.
 * A test fills a DosDrive, gets its command lines from one of the commands_keeping functions,
 * passes them to write_config and starts DOSBox with dosbox_command and dosbox_options. The exit
 * status travels as text: a batch file on the drive turns ERRORLEVEL into a variable, ECHO writes
 * that to a file, and read_status parses it after the run.
 */
#include "dos/dosbox_run.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace rmkit::dostest {

namespace {
constexpr int highest_status = 255;
constexpr char status_batch[] = "STATUS.BAT";
}  // namespace

std::filesystem::path dos_program_dir() { return RMKIT_DOS_DIR; }

std::vector<std::string> missing_programs(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        if (!find_program(name)) missing.push_back(name);
    }
    return missing;
}

DosDrive::DosDrive() {
    char name[] = "/tmp/rmkit-dosbox-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so the template must be a writable
    // array.
    root_ = mkdtemp(name);
    // The configuration and the log stay in root_, outside the mounted folder, so they do not show
    // up among the files on drive C.
    drive_ = root_ / "c";
    std::filesystem::create_directory(drive_);
}

DosDrive::~DosDrive() {
    // With an error code remove_all reports a failure there instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void DosDrive::put(const std::string& name, const std::string& bytes) const {
    std::ofstream{drive_ / name, std::ios::binary} << bytes;
}

void DosDrive::copy_program(const std::string& name) const { copy_image(dos_program_dir() / name); }

void DosDrive::copy_image(const std::filesystem::path& image) const {
    std::filesystem::copy_file(image, drive_ / image.filename());
}

bool DosDrive::has(const std::string& name) const { return std::filesystem::exists(drive_ / name); }

// A file that is not there reads as an empty string; has() tells the two apart.
std::string DosDrive::read(const std::string& name) const {
    std::ifstream file{drive_ / name, std::ios::binary};
    return std::string{std::istreambuf_iterator<char>{file}, {}};
}

std::filesystem::path DosDrive::write_config(const std::vector<std::string>& commands) const {
    const std::filesystem::path config = root_ / "dosbox.conf";
    std::ofstream file{config};
    file << "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n";
    file << "mount c \"" << drive_.string() << "\"\nc:\n";
    for (const std::string& command : commands) file << command << "\n";
    // Ends DOSBox after the last command; without it the shell would wait at its prompt until the
    // caller's time limit.
    file << "exit\n";
    return config;
}

namespace {

// DOSBox's shell applies a line's redirection even when its IF is false,
// so the status is found by a batch of IF ERRORLEVEL n SET lines, the last
// true one winning, and written by one ECHO.
void put_status_batch(const DosDrive& drive) {
    // IF ERRORLEVEL n holds for every status of n or more, so the lines must ascend. With status 3
    // the lines for 0 to 3 set EL in turn, the rest are false, and EL stays 3.
    std::ostringstream batch;
    for (int n = 0; n <= highest_status; ++n)
        batch << "IF ERRORLEVEL " << n << " SET EL=" << n << "\r\n";
    drive.put(status_batch, batch.str());
}

// `output` empty: the program's output stays on the screen.
std::vector<std::string> run_keeping_status(const std::string& program, const std::string& output,
                                            const std::string& status) {
    // EL is reset first, so a status left by an earlier program cannot pass for this one's. CALL
    // brings control back to the start-up commands, so that the ECHO after it still runs.
    return {"SET EL=none", output.empty() ? program : program + ">" + output,
            std::string{"CALL "} + status_batch, "ECHO %EL%>" + status};
}

}  // namespace

std::vector<std::string> commands_keeping_status(const DosDrive& drive,
                                                 const std::string& program) {
    put_status_batch(drive);
    // Written before the program runs, so its presence shows that DOSBox got as far as the
    // commands even when no status follows.
    std::vector<std::string> commands{std::string{"ECHO started>"} + started_file};
    for (std::string& command : run_keeping_status(program, out_file, status_file))
        commands.push_back(std::move(command));
    return commands;
}

std::vector<std::string> commands_keeping_status_only(const DosDrive& drive, const std::string& program,
                                                     const std::string& status) {
    put_status_batch(drive);
    return run_keeping_status(program, "", status);
}

std::vector<std::string> commands_keeping_statuses(const DosDrive& drive,
                                                   const std::vector<std::string>& programs) {
    put_status_batch(drive);
    std::vector<std::string> commands;
    // Each program gets its own pair of files, so no run overwrites another's: the second leaves
    // OUT1.TXT and ST1.TXT.
    for (size_t n = 0; n < programs.size(); ++n) {
        for (std::string& command :
             run_keeping_status(programs[n], numbered_file("OUT", n), numbered_file("ST", n)))
            commands.push_back(std::move(command));
    }
    return commands;
}

std::string numbered_file(const char* stem, size_t n) {
    return stem + std::to_string(n) + ".TXT";
}

std::optional<int> read_status(const DosDrive& drive) { return read_status(drive, status_file); }

std::optional<int> read_status(const DosDrive& drive, const std::string& file) {
    // A missing file reads as empty and an unset status as "none"; neither parses as a number, so
    // both give nothing.
    std::istringstream text{drive.read(file)};
    int status = -1;
    if (!(text >> status)) return std::nullopt;
    return status;
}

std::vector<std::string> dosbox_command(const std::filesystem::path& config) {
    return {"dosbox", "-conf", config.string(), "-noconsole"};
}

ChildOptions dosbox_options(const DosDrive& drive) {
    ChildOptions options;
    options.stdout_path = (drive.folder().parent_path() / "dosbox.log").string();
    options.environment = {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};
    return options;
}

}  // namespace rmkit::dostest
