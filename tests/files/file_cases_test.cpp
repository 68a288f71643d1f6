// The file cases on the simulated PC and on the host: every case gives what
// DOS gives, the host's run gives the simulated PC's bytes, and both leave
// the drive alike.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <rmkit/platform/host/exit_status.h>

#include "common/file_drive.h"

namespace rmkit::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileCases, EachGivesWhatDosGivesOnTheSimulatedPc) {
    const SimFileRun run = sim_file_cases();
    std::istringstream lines{run.output};
    int checked = 0;
    for (std::string line; std::getline(lines, line); ++checked) {
        EXPECT_TRUE(line.ends_with(" ok\r")) << line;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(run.after, drive_after());
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rmkit-cases-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The host program's standard output, drive C being `folder`.
std::string host_run(const fs::path& folder, int& status) {
    const std::string command = "RMKIT_DRIVE_C='" + folder.string() + "' " RMKIT_FILE_CASES_HOST_PATH " </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, got);
    status = pclose(pipe);
    return out;
}

TEST(FileCases, TheHostGivesTheSimulatedPcsBytesOnAFolder) {
    TempFolder drive;
    put_drive(drive.path());
    int status = -1;
    const std::string out = host_run(drive.path(), status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const SimFileRun sim = sim_file_cases();
    EXPECT_EQ(out, sim.output);
    EXPECT_EQ(content_of(drive.path()), sim.after);
}

TEST(FileCases, TheHostEndsWhenItsDriveCannotBeOpened) {
    int status = -1;
    const std::string out = host_run("/no/such/folder", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == host::exit_no_drive) << status;
}

}  // namespace
}  // namespace rmkit::testing
