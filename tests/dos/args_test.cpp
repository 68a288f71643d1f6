// ARGS.COM in DOSBox, run from the shell with a command line: the tail DOS
// hands it, the words split from it and the exit status, byte for byte the
// simulated PC's run given the same tail.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "dos/dosbox_run.h"
#include "dos/emulator_run.h"
#include "dos/sim_reference.h"
#include "dos/typed_lines.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds args_limit{60'000};

using rmkit::testing::PrintTo;

// The emulator runs every line (tests/emu); DOSBox checks that DOS hands
// over blanks and quotes as typed and cuts a long line where the emulator
// is told it does.
std::vector<TypedLine> dosbox_lines() {
    std::vector<TypedLine> lines;
    for (const TypedLine& line : typed_lines)
        if (line.name == "BlanksAndQuotes" || line.name == "LongerThanDosPasses") lines.push_back(line);
    return lines;
}

class DosArgs : public ::testing::TestWithParam<TypedLine> {
protected:
    void SetUp() override {
        if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    }
};

TEST_P(DosArgs, GetsTheTypedTailAndEndsWithItsWordCount) {
    const TypedLine& line = GetParam();
    DosDrive drive;
    drive.copy_program("ARGS.COM");
    const std::string command = "ARGS.COM" + line.after_name;
    const auto config = drive.write_config(commands_keeping_status(drive, command));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(args_limit)) << "DOSBox did not end";
    const std::string output = drive.read(out_file);
    EXPECT_EQ(output.substr(0, output.find('\n') + 1), "command line [" + line.tail + "]\r\n");
    const SimRun sim = sim_args(line.tail);
    EXPECT_EQ(output, sim.output);
    EXPECT_EQ(read_status(drive), line.words);
    EXPECT_EQ(sim.exit_status, line.words);
    if (const std::optional<EmulatorRun> emulator = emulator_run("ARGS.COM", line.tail, {})) {
        EXPECT_EQ(emulator->message, "");
        EXPECT_EQ(emulator->output, output);
        EXPECT_EQ(emulator->status, read_status(drive));
    }
}

INSTANTIATE_TEST_SUITE_P(TypedLine, DosArgs, ::testing::ValuesIn(dosbox_lines()),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::dostest
