// HEXFILE.COM on the CPU emulator: the same bytes as its source's run on
// the simulated PC, on the drive in memory; and on a host folder (rmkit-run
// --dir), no path leaves the folder, by "..", by a name from the root or
// through a symbolic link.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "hexfile.h"

namespace {

using namespace rmkit;
namespace fs = std::filesystem;

constexpr KeyCode space = KeyCode::of(0x39, ' ');

// Each byte is the low eight bits of i * 7, so bytes 0, 1 and 37 are 00, 07 and 03, and the
// pattern repeats only after 256 bytes: a line read from a wrong nearby offset shows different
// values. 600 bytes fill 37 lines and half of another, which is two screens from offset 0.
sim::SimConfig config_for(const std::string& command_line) {
    sim::SimConfig config;
    config.command_line = command_line;
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes += static_cast<char>(i * 7);
    config.files = {files::DiskFile{"LOGS\\DAY.LOG", bytes}};
    return config;
}

TEST(HexfileCom, SameBytesAsTheSourceOnTheSimulatedPc) {
    for (const char* command_line : {" LOGS\\DAY.LOG", " logs\\day.log 100", " NOFILE", ""}) {
        sim::SimPc source(config_for(command_line));
        // Two keys see the whole file through, one after 23 lines and one after the remaining 15;
        // the third is spare.
        for (int i = 0; i < 3; ++i) source.type_when_waited(space);
        const sim::RunResult ran = sim::run_program(source, hexfile_main);
        // A fresh configuration with the same three keys, so nothing the first run did can reach
        // this one.
        const emu::ComRun com = emu::run_com(HEXFILE_COM, config_for(command_line), {space, space, space});
        EXPECT_EQ(com.out, source.output()) << command_line;
        EXPECT_EQ(com.exit_status, ran.exit_status) << command_line << com.message;
    }
}

TEST(HexfileCom, NoPathLeavesTheHostFolder) {
    // mkdtemp writes the name it picks over the six X's, so the string must be writable and is
    // copied into a path only after the call.
    std::string made = (fs::temp_directory_path() / "hexfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const fs::path outside = made;
    const fs::path drive = outside / "drive";
    fs::create_directories(drive / "SUB");
    std::ofstream(outside / "SECRET.TXT") << "secret";
    std::ofstream(drive / "SUB" / "IN.TXT") << "inside";
    std::ofstream(drive / "CON") << "secret";   // never seen: CON is the console
    fs::create_symlink(outside / "SECRET.TXT", drive / "LINK.TXT");
    fs::create_directory_symlink(outside, drive / "OUT");
    const char* const leaving[] = {"..\\SECRET.TXT", "\\..\\SECRET.TXT", "C:..\\SECRET.TXT",
                                   "SUB\\..\\..\\SECRET.TXT", "LINK.TXT", "OUT\\SECRET.TXT",
                                   "/tmp/SECRET.TXT", "CON"};
    for (const char* name : leaving) {
        sim::SimConfig config;
        config.command_line = std::string(" ") + name;
        config.drive_folder = drive.string();
        const emu::ComRun com = emu::run_com(HEXFILE_COM, config, {space});
        // The dump shows contents twice, as characters and as hex, and 73 65 63 is "sec". An error
        // line that repeats the name has SECRET in capitals, which this case-sensitive search does
        // not match.
        EXPECT_EQ(com.out.find("secret"), std::string::npos) << name << ": " << com.out;
        EXPECT_EQ(com.out.find("73 65 63"), std::string::npos) << name << ": " << com.out;
    }
    // A file inside the folder must still open, or the loop above would pass with a drive that
    // refuses everything.
    sim::SimConfig config;
    config.command_line = " sub\\in.txt";
    config.drive_folder = drive.string();
    const emu::ComRun inside = emu::run_com(HEXFILE_COM, config, {space});
    EXPECT_NE(inside.out.find("69 6E 73 69 64 65"), std::string::npos) << inside.out;
    fs::remove_all(outside);
}

}  // namespace
