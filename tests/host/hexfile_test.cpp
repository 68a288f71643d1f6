// The real hexfile on a pseudo-terminal, drive C a scratch folder: the bytes
// the terminal shows and the exit status are those of the same program on
// the simulated PC with the same files and keys.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "hexfile.h"
#include <rmkit/platform/sim/sim_pc.h>
#include "common/case_name.h"
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;
using testing::PtyProcess;
namespace fs = std::filesystem;

// Byte i is i * 7 modulo 256, so the value at an offset can be worked out: offset 10h (16) holds
// 112, 70h. The size, 420 bytes, is 1A4h, which the offset cases rely on.
std::string data_bytes() {
    std::string bytes;
    for (int i = 0; i < 420; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}
const std::string small_text = "hexfile\r\n";

// The same files on the host folder (names in mixed case, as a user has
// them) and on the simulated PC's disk.
struct ScratchDrive {
    fs::path folder;
    ScratchDrive() {
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string, and
        // the path is taken from it only afterwards.
        std::string made = (fs::temp_directory_path() / "hexfile-pty-XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = made;
        fs::create_directory(folder / "Sub");
        // The unnamed stream closes at the end of its statement, so the bytes are in the file
        // before any program opens it.
        std::ofstream(folder / "Data.Bin", std::ios::binary) << data_bytes();
        std::ofstream(folder / "Sub" / "small.txt", std::ios::binary) << small_text;
    }
    ~ScratchDrive() { fs::remove_all(folder); }
};

// One key press in both forms, so a case drives the two runs with the same keys.
struct Key {
    std::string typed;   // at the terminal
    KeyCode code;        // on the simulated PC
};
const Key space{" ", KeyCode::of(0x39, ' ')};
const Key esc{"\x1b", KeyCode::of(0x01, 0x1B)};

struct HexfileCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Key> keys;   // one after each screen
    // Pinned by hand, since two runs that went wrong alike would still agree with each other.
    std::string first_line;
    int status;
};

// From offset 10h, 404 of the 420 bytes are left: 25 full lines of 16 and one of 4. Offset 1A5h is
// 421, one more than the size. The names differ in case from those on the disk on purpose.
const HexfileCase hexfile_cases[] = {
    {"two_screens_to_the_end", {"DATA.BIN", "10"}, {space, space},
     "0000:0010  70 77 7E 85 8C 93 9A A1 - A8 AF B6 BD C4 CB D2 D9  pw~.............\r\n", 0},
    {"esc_after_the_first_screen", {"data.bin"}, {esc},
     "0000:0000  00 07 0E 15 1C 23 2A 31 - 38 3F 46 4D 54 5B 62 69  .....#*18?FMT[bi\r\n", 0},
    {"a_file_in_a_folder", {"sub\\SMALL.txt"}, {space},
     "0000:0000  68 65 78 66 69 6C 65 0D - 0A                       hexfile..\r\n", 0},
    {"no_such_file", {"NOFILE.TXT"}, {},
     "HEXFILE: NOFILE.TXT: cannot open it, DOS error 0002\r\n", 2},
    {"offset_past_the_end", {"DATA.BIN", "1A5"}, {},
     "HEXFILE: DATA.BIN: the offset is past its end, 000001A4\r\n", 3},
    {"no_name", {}, {}, "usage: HEXFILE NAME [OFFSET]   (OFFSET in hexadecimal)\r\n", 1},
};

std::string simulated_output(const HexfileCase& c) {
    sim::SimConfig config;
    // Every argument gets a space in front, the first too: DATA.BIN and 10 give " DATA.BIN 10".
    for (const std::string& argument : c.arguments) config.command_line += " " + argument;
    config.files = {files::DiskFile{"DATA.BIN", data_bytes()},
                    files::DiskFile{"SUB\\SMALL.TXT", small_text}};
    sim::SimPc pc(config);
    for (const Key& key : c.keys) pc.type_when_waited(key.code);
    const sim::RunResult ran = sim::run_program(pc, hexfile_main);
    EXPECT_EQ(pc.keys_left(), 0u) << "the case has more keys than screens";
    EXPECT_EQ(ran.exit_status, std::optional<uint8_t>{static_cast<uint8_t>(c.status)});
    return pc.output();
}

// The output up to the end of its `screen`th screen (from 1), or all of it.
std::string through_screen(const std::string& output, size_t screen) {
    size_t end = 0;
    for (size_t line = 0; line < screen * hexfile_lines_per_screen; ++line) {
        const size_t next = output.find("\r\n", end);
        // The last screen may be short; running out of line ends then means everything is wanted.
        if (next == std::string::npos) return output;
        end = next + 2;
    }
    return output.substr(0, end);
}

class HexfileOnTheTerminal : public ::testing::TestWithParam<HexfileCase> {};

TEST_P(HexfileOnTheTerminal, ShowsWhatTheSimulatedPcShowsAndEndsTheSame) {
    const HexfileCase& c = GetParam();
    const std::string expected = simulated_output(c);
    ASSERT_TRUE(expected.starts_with(c.first_line)) << expected;

    // Declared before the process, so the folder is removed only after the process object is gone.
    const ScratchDrive drive;
    testing::RunOptions options;
    options.arguments = c.arguments;
    options.environment = {"RMKIT_DRIVE_C=" + drive.folder.string()};
    PtyProcess run(RMKIT_HEXFILE_PATH, options);
    for (size_t screen = 1; screen <= c.keys.size(); ++screen) {
        // The key goes out only once its screen is complete; the expected text grows from the
        // start of the output, screen by screen.
        ASSERT_TRUE(run.read_until(through_screen(expected, screen)))
            << "screen " << screen << " never came whole; shown:\n" << run.shown();
        run.send(c.keys[screen - 1].typed);
    }
    const std::optional<int> status = run.wait_exit();
    ASSERT_TRUE(status.has_value()) << "hexfile did not end; shown:\n" << run.shown();
    // This is the raw wait status, whose exit code means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), c.status);
    // Output can still be unread on the terminal after the exit; it is gathered first, so the
    // comparison also catches anything extra at the end.
    run.read_settled(100);
    EXPECT_EQ(run.shown(), expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, HexfileOnTheTerminal, ::testing::ValuesIn(hexfile_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
