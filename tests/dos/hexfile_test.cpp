// HEXFILE.COM in DOSBox: a file on the mounted folder, keys typed when it
// waits. The output and exit status must be the
// emulator's run of the same .COM, and the source's on the simulated PC,
// with the same file and keys.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "dos/dosbox_run.h"
#include "dos/typed_run.h"
#include "hexfile.h"
#include <rmkit/platform/sim/sim_pc.h>

#ifdef RMKIT_DOS_TESTS_EMU
#include <rmkit/platform/emu/com_run.h>
#endif

namespace rmkit::dostest {
namespace {

using rmkit::testing::PrintTo;

// Byte i is i * 7 modulo 256, so a line shows which offset it came from: offset 10h holds 16 * 7 =
// 112, or 70h. The 420 bytes end in a line of only four.
std::string data_bytes() {
    std::string bytes;
    for (int i = 0; i < 420; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}

constexpr KeyCode space = KeyCode::of(0x39, ' ');
constexpr KeyCode esc = KeyCode::of(0x01, 0x1B);

// The expected first line is written out by hand, so the runs cannot pass merely by agreeing on
// the same wrong text.
struct HexfileCase {
    const char* name;
    const char* command_line;
    std::vector<KeyCode> keys;   // one after each screen
    std::string first_line;
};

// The first case starts at offset 10h, leaving 404 bytes or 26 lines, and gives a key for each of
// its two screens. The second names the file in lower case and leaves with Esc.
const HexfileCase hexfile_cases[] = {
    {"two_screens_to_the_end", " DATA.BIN 10", {space, space},
     "0000:0010  70 77 7E 85 8C 93 9A A1 - A8 AF B6 BD C4 CB D2 D9  pw~.............\r\n"},
    {"esc_after_the_first_screen", " data.bin", {esc},
     "0000:0000  00 07 0E 15 1C 23 2A 31 - 38 3F 46 4D 54 5B 62 69  .....#*18?FMT[bi\r\n"},
};

// The simulated PC and the emulator each get a configuration built here, so both start from the
// same file and command line.
sim::SimConfig config_for(const HexfileCase& c) {
    sim::SimConfig config;
    config.command_line = c.command_line;
    config.files = {files::DiskFile{"DATA.BIN", data_bytes()}};
    return config;
}

class DosHexfile : public ::testing::TestWithParam<HexfileCase> {
protected:
    // A skip raised in SetUp keeps the test body from running.
    void SetUp() override {
        if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    }
};

TEST_P(DosHexfile, ShowsTheFileAsTheEmulatorAndTheSimulatedPcDo) {
    const HexfileCase& c = GetParam();
    const TypedRun run = run_typed(TypedProgram{HEXFILE_COM, c.command_line, {{"DATA.BIN", data_bytes()}}},
                                   c.keys);
    ASSERT_EQ(run.problem, "");
    EXPECT_TRUE(run.output.starts_with(c.first_line)) << run.output;
    EXPECT_EQ(run.status, 0);

    sim::SimPc pc(config_for(c));
    // The keys are queued before the program starts, each to be handed over when it waits.
    for (const KeyCode key : c.keys) pc.type_when_waited(key);
    const sim::RunResult source = sim::run_program(pc, hexfile_main);
    // A key left over means the program ended before the case expected.
    EXPECT_EQ(pc.keys_left(), 0u) << "the case has more keys than screens";
    EXPECT_EQ(run.output, pc.output());
    EXPECT_EQ(run.status, source.exit_status);
#ifdef RMKIT_DOS_TESTS_EMU
    // The third run takes the same .COM as DOSBox did, where the simulated PC ran hexfile_main
    // directly.
    const emu::ComRun emulator = emu::run_com(HEXFILE_COM, config_for(c), c.keys);
    EXPECT_EQ(emulator.message, "");
    EXPECT_EQ(emulator.out, run.output);
    EXPECT_EQ(emu::exit_status_of(emulator), run.status);
#endif
}

INSTANTIATE_TEST_SUITE_P(Runs, DosHexfile, ::testing::ValuesIn(hexfile_cases), rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::dostest
