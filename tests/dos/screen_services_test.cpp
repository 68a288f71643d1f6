// HELLO.COM in DOSBox, with DOSBox's date set to the simulated PC's start:
// the services whose bytes must be DOS's own, INT 21h 09h, INT 10h 0Eh,
// INT 21h 2Ah and text video memory, give the emulator's bytes on standard
// output and on the screen. The screen is the rows the program reads back
// from video memory into a file, in a run whose standard output is the
// screen, as it is on the emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dosbox_run.h"

#ifdef RMKIT_DOS_TESTS_EMU
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/files/memory_disk.h>
#include <rmkit/platform/sim/sim_pc.h>
#endif

namespace rmkit::dostest {
namespace {

constexpr milliseconds run_limit{60'000};
constexpr char program[] = "HELLO.COM";
constexpr char screen_file[] = "SCREEN.DAT";
constexpr char date_status[] = "DATEST.TXT";
constexpr char screen_status[] = "SCREENST.TXT";
constexpr size_t rows_kept = 5;
constexpr size_t row_bytes = 160;
constexpr size_t screen_rows = 25;

// Saturday, the simulated PC's start.
constexpr char expected_output[] = "Hello, DOS!\r\n2025-06-14 6\r\n";

#ifdef RMKIT_DOS_TESTS_EMU
// A row of the emulator's screen as video memory holds it: each cell's
// character, then its attribute.
std::string row_cells(const devices::TextScreen& screen, uint8_t row) {
    std::string cells;
    for (uint8_t column = 0; column < devices::TextScreen::columns; ++column) {
        const devices::Cell cell = screen.cell(row, column);
        cells += static_cast<char>(cell.character);
        cells += static_cast<char>(cell.attribute);
    }
    return cells;
}
#endif

struct DosboxRun {
    bool ended = false;
    std::optional<int> date_status, output_status, screen_status;
    std::string output;
    std::string screen;   // rows 0-4, character and attribute
};

DosboxRun run_in_dosbox() {
    DosDrive drive;
    drive.copy_program("SETDATE.COM");
    drive.copy_program(program);
    std::vector<std::string> commands = commands_keeping_status_only(drive, "SETDATE.COM", date_status);
    for (std::string& command : commands_keeping_status(drive, program)) commands.push_back(std::move(command));
    for (std::string& command : commands_keeping_status_only(drive, program, screen_status))
        commands.push_back(std::move(command));
    ChildProcess dosbox{dosbox_command(drive.write_config(commands)), dosbox_options(drive)};
    DosboxRun run;
    run.ended = dosbox.wait_for(run_limit);
    run.date_status = read_status(drive, date_status);
    run.output_status = read_status(drive);
    run.screen_status = read_status(drive, screen_status);
    run.output = drive.read(out_file);
    run.screen = drive.read(screen_file);
    return run;
}

TEST(DosScreenServices, TextDateTeletypeAndVideoMemoryAsTheEmulatorShowsThem) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const DosboxRun dosbox = run_in_dosbox();
    ASSERT_TRUE(dosbox.ended);
    ASSERT_EQ(dosbox.date_status, 0) << "DOSBox refused the date";
    EXPECT_EQ(dosbox.output, expected_output);
    EXPECT_EQ(dosbox.output_status, 0);
    EXPECT_EQ(dosbox.screen_status, 0);
    ASSERT_EQ(dosbox.screen.size(), rows_kept * row_bytes);
    // The backspace moved the cursor back over the "b" without blanking it.
    EXPECT_EQ(dosbox.screen.substr(row_bytes, 6), std::string("a\x07" "c\x07 \x07"));
#ifdef RMKIT_DOS_TESTS_EMU
    sim::SimPc pc;
    const emu::ComRun emulator = emu::run_com(dos_program_dir() / program, pc);
    EXPECT_EQ(emulator.message, "");
    EXPECT_EQ(emulator.out, dosbox.output);
    EXPECT_EQ(emu::exit_status_of(emulator), 0);
    std::string shown;
    for (uint8_t row = 0; row < rows_kept; ++row) shown += row_cells(emulator.screen, row);
    EXPECT_EQ(shown, dosbox.screen);
    // What the program read back from video memory on the emulator.
    const std::optional<files::DiskFile> kept = pc.disk()->file(screen_file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, dosbox.screen);
#endif
}

// COLOURS.COM clears the screen, writes a line through DOS and cells of
// every colour straight into video memory through the toolkit; SCRROWS.COM,
// run next with the shell's echo off, writes the page as video memory holds
// it. Every cell, character and attribute, is the emulator's.
TEST(DosScreenServices, ScreenOfAToolkitProgramWritingVideoMemoryIsTheEmulators) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    constexpr char colours[] = "COLOURS.COM";
    if (!std::filesystem::exists(dos_program_dir() / colours)) GTEST_SKIP() << "no COLOURS.COM";
    DosDrive drive;
    drive.copy_program(colours);
    drive.copy_program("SCRROWS.COM");
    const std::string rows_file = "ROWS.DAT";
    ChildProcess dosbox{dosbox_command(drive.write_config({"@ECHO OFF", colours, "SCRROWS.COM>" + rows_file})),
                        dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(run_limit));
    const std::string screen = drive.read(rows_file);
    ASSERT_EQ(screen.size(), screen_rows * row_bytes);
#ifdef RMKIT_DOS_TESTS_EMU
    sim::SimPc pc;
    const emu::ComRun emulator = emu::run_com(dos_program_dir() / colours, pc);
    EXPECT_EQ(emulator.message, "");
    for (uint8_t row = 0; row < screen_rows; ++row)
        EXPECT_EQ(row_cells(emulator.screen, row), screen.substr(row * row_bytes, row_bytes)) << "row " << int{row};
#endif
}

}  // namespace
}  // namespace rmkit::dostest
