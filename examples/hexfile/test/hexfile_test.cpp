// HEXFILE on the simulated PC, with its files on the drive in memory: what
// it shows, screen by screen, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <rmkit/platform/sim/sim_pc.h>

#include "hexfile.h"

namespace {

using namespace rmkit;

// Every byte value once, so byte and offset agree up to FF, then a tail of 'z'. The size is 1A4 in
// hexadecimal: 26 full lines and 4 bytes over, which the offsets in the tests below rely on.
std::string data_bytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + std::string(164, 'z');   // 420 bytes
}

struct HexfileRun {
    std::string output;
    std::optional<uint8_t> status;
    size_t keys_left;
};

// Queues the keys before the run; each is handed over only when the program waits, so keys_left
// tells how many waits there were.
HexfileRun hexfile(const std::string& command_line, std::vector<KeyCode> keys) {
    sim::SimConfig config;
    config.command_line = command_line;
    config.files = {files::DiskFile{"DATA.BIN", data_bytes()}, files::DiskFile{"SUB\\EMPTY.TXT", ""}};
    sim::SimPc pc(config);
    for (const KeyCode key : keys) pc.type_when_waited(key);
    const sim::RunResult result = sim::run_program(pc, hexfile_main);
    return HexfileRun{pc.output(), result.exit_status, pc.keys_left()};
}

constexpr KeyCode space = KeyCode::of(0x39, ' ');
constexpr KeyCode esc = KeyCode::of(0x01, 0x1B);

TEST(Hexfile, ShowsTheFileInTheDumpsLayoutAScreenAtATime) {
    // From offset 10 there are 404 bytes left, 25 full lines and one of 4 bytes: a screen of 23
    // and a screen of 3.
    const HexfileRun run = hexfile(" data.bin 10", {space, space, space});
    EXPECT_EQ(run.status, std::optional<uint8_t>{0});
    EXPECT_EQ(run.keys_left, 1u);   // two screens, a key after each
    EXPECT_TRUE(run.output.starts_with(
        "0000:0010  10 11 12 13 14 15 16 17 - 18 19 1A 1B 1C 1D 1E 1F  ................\r\n"
        "0000:0020  20 21 22 23 24 25 26 27 - 28 29 2A 2B 2C 2D 2E 2F  .!\"#$%&'()*+,-./\r\n"))
        << run.output;
    // The second screen starts 23 lines on; the last line is short.
    EXPECT_NE(run.output.find("\r\n0000:0180  "), std::string::npos);
    // 1A0 is 416, so four bytes remain; blanks stand in for the missing twelve, keeping the dash
    // and the character column in place.
    EXPECT_TRUE(run.output.ends_with(
        "0000:01A0  7A 7A 7A 7A             -                          zzzz\r\n"))
        << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 26);
}

TEST(Hexfile, EscEndsAfterTheFirstScreen) {
    // The whole file would take 27 lines, so Esc stops it with four unshown, and the space left
    // over proves there was no second wait.
    const HexfileRun run = hexfile(" DATA.BIN", {esc, space});
    EXPECT_EQ(run.status, std::optional<uint8_t>{0});
    EXPECT_EQ(run.keys_left, 1u);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), hexfile_lines_per_screen);
}

TEST(Hexfile, RefusesWhatItCannotShow) {
    struct Case {
        const char* command_line;
        const char* output;
        uint8_t status;
    };
    const char usage[] = "usage: HEXFILE NAME [OFFSET]   (OFFSET in hexadecimal)\r\n";
    // One digit is not hexadecimal, one number has nine digits and so passes 32 bits, and one line
    // has an argument too many. The DOS errors are 2 for file not found, 3 for path not found and
    // 5 for access denied. 1A5h, with its suffix accepted, is 421, one past the size of 420 that
    // the message gives.
    const Case cases[] = {
        {"", usage, 1},
        {" DATA.BIN 1G", usage, 1},
        {" DATA.BIN 123456789", usage, 1},
        {" DATA.BIN 10 20", usage, 1},
        {" NOFILE.TXT", "HEXFILE: NOFILE.TXT: cannot open it, DOS error 0002\r\n", 2},
        {" NODIR\\DATA.BIN", "HEXFILE: NODIR\\DATA.BIN: cannot open it, DOS error 0003\r\n", 2},
        {" ..\\DATA.BIN", "HEXFILE: ..\\DATA.BIN: cannot open it, DOS error 0003\r\n", 2},
        {" SUB", "HEXFILE: SUB: cannot open it, DOS error 0005\r\n", 2},
        {" DATA.BIN 1A5h", "HEXFILE: DATA.BIN: the offset is past its end, 000001A4\r\n", 3},
    };
    for (const Case& c : cases) {
        // No keys are queued, as a refusal has to end without waiting for one.
        const HexfileRun run = hexfile(c.command_line, {});
        EXPECT_EQ(run.output, c.output) << c.command_line;
        EXPECT_EQ(run.status, std::optional<uint8_t>{c.status}) << c.command_line;
    }
    // At its very end, and in an empty file: nothing to show, one key.
    for (const char* at_end : {" DATA.BIN 1A4", " SUB\\EMPTY.TXT"}) {
        // Offset 1A4 equals the size and is accepted, where 1A5 above is refused with status 3.
        const HexfileRun run = hexfile(at_end, {space});
        EXPECT_EQ(run.output, "") << at_end;
        EXPECT_EQ(run.keys_left, 0u) << at_end;
        EXPECT_EQ(run.status, std::optional<uint8_t>{0}) << at_end;
    }
}

}  // namespace
