// FILECASE.COM, the file cases built for DOS: in DOSBox on a mounted folder,
// on the CPU emulator with the simulated PC's drive in memory, and through
// rmkit-run --dir on a host folder. Each run gives the simulated PC's bytes
// and leaves the drive as the simulated PC's run leaves it.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <string>

#include "common/file_drive.h"
#include "dos/dosbox_run.h"

#ifdef RMKIT_DOS_TESTS_EMU
#include <rmkit/platform/emu/com_run.h>
#endif

namespace rmkit::dostest {
namespace {

using testing::content_of;
using testing::put_drive;
using testing::sim_file_cases;
using testing::SimFileRun;

constexpr milliseconds file_cases_limit{60'000};
constexpr char program[] = "FILECASE.COM";

TEST(DosFileCases, DosboxOnAMountedFolderGivesTheSimulatedPcsBytes) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    DosDrive drive;
    put_drive(drive.folder());
    drive.copy_program(program);
    ChildProcess dosbox{dosbox_command(drive.write_config({std::string{program} + ">" + out_file})),
                        dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(file_cases_limit)) << "DOSBox did not end";
    const SimFileRun sim = sim_file_cases();
    EXPECT_EQ(drive.read(out_file), sim.output);
    EXPECT_EQ(content_of(drive.folder(), {program, out_file}), sim.after);
}

#ifdef RMKIT_DOS_TESTS_EMU
TEST(DosFileCases, TheEmulatorOnTheSimulatedPcsDriveGivesItsBytes) {
    sim::SimConfig config;
    config.files = testing::disk_before();
    sim::SimPc pc(config);
    const emu::ComRun run = emu::run_com(dos_program_dir() / program, pc);
    const SimFileRun sim = sim_file_cases();
    EXPECT_EQ(run.exit_status, std::optional<uint8_t>{0}) << run.message;
    EXPECT_EQ(run.out, sim.output);
    EXPECT_EQ(testing::content_of(pc.disk()->files()), sim.after);
}

// A run on a machine set up by hand whose drive is a host folder is made
// once: a trial run before it would have changed the folder first.
TEST(DosFileCases, TheEmulatorOnAMachineWithAHostFolderRunsTheProgramOnce) {
    DosDrive drive;
    put_drive(drive.folder());
    sim::SimConfig config;
    config.drive_folder = drive.folder().string();
    config.drive_access = files::FolderAccess::read_write;
    sim::SimPc pc(config);
    const emu::ComRun run = emu::run_com(dos_program_dir() / program, pc);
    const SimFileRun sim = sim_file_cases();
    EXPECT_EQ(run.out, sim.output);
    EXPECT_EQ(content_of(drive.folder()), sim.after);
}

TEST(DosFileCases, RmkitRunOnAHostFolderGivesTheSimulatedPcsBytes) {
    DosDrive drive;
    put_drive(drive.folder());
    const std::string command = std::string{RMKIT_RUN_PATH} + " " + (dos_program_dir() / program).string() +
                                " --dir '" + drive.folder().string() + "' --dir-rw </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof block, pipe)) > 0;) out.append(block, got);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const SimFileRun sim = sim_file_cases();
    EXPECT_EQ(out, sim.output);
    EXPECT_EQ(content_of(drive.folder()), sim.after);
}
#endif

}  // namespace
}  // namespace rmkit::dostest
