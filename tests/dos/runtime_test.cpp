// RUNTIME.COM in DOSBox: global constructors and destructors, function-local
// statics, copies, virtual calls and 64-bit arithmetic of ordinary C++, and
// the runtime's own endings, each checked byte for byte with its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/case_name.h"
#include "dos/dosbox_run.h"
#include "dos/runtime_expected.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds runtime_limit{60'000};
constexpr char input_file[] = "IN.TXT";
using rmkit::testing::PrintTo;

// The emulator runs every case of both programs (tests/emu); DOSBox checks
// an ordinary run of each and one of the runtime's own endings.
std::vector<std::tuple<std::string, RuntimeCase>> dosbox_cases() {
    std::vector<std::tuple<std::string, RuntimeCase>> cases;
    for (const RuntimeCase& c : runtime_cases()) {
        const std::string name = c.name;
        if (name == "ReturnRunsDestructorsInReverse") {
            for (const std::string& program : runtime_programs) cases.emplace_back(program, c);
        } else if (name == "WideDivisionByZeroAborts") {
            cases.emplace_back(runtime_programs[0], c);
        }
    }
    return cases;
}

class DosRuntime : public ::testing::TestWithParam<std::tuple<std::string, RuntimeCase>> {};

TEST_P(DosRuntime, OutputAndStatus) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const std::string program = std::get<0>(GetParam()) + ".COM";
    const RuntimeCase& expected = std::get<1>(GetParam());
    DosDrive drive;
    drive.copy_program(program);
    drive.put(input_file, std::string(1, expected.letter));
    const auto config =
        drive.write_config(commands_keeping_status(drive, program + "<" + input_file));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(runtime_limit)) << "DOSBox did not end";
    EXPECT_EQ(drive.read(out_file), expected.output);
    EXPECT_EQ(read_status(drive), expected.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosRuntime, ::testing::ValuesIn(dosbox_cases()),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

// The runtime's own endings in one DOSBox session, RUNTIME.COM runs with
// VECTOR.COM before and after each: every fault ends with its message and
// status, and every way out leaves the divide-error and timer-tick vectors
// as they were and the timer ticking, so a second program's divide error
// and ticks are its own. The emulator runs each fault
// too (tests/emu); only DOSBox runs one program after another.
std::vector<RuntimeCase> fault_cases() {
    std::vector<RuntimeCase> cases;
    for (const char letter : divide_letters) cases.push_back({"divide", letter, "", abort_status});
    cases.push_back({"divide again", divide_letters[0], "", abort_status});
    // Stack overflows, con_exit, an abort, a return.
    for (const RuntimeCase& other : runtime_cases()) {
        if (std::string{"keqxpf"}.find(other.letter) != std::string::npos) cases.push_back(other);
    }
    // Only DOSBox has a timer: a program deep past its stack's bottom that
    // waits there is ended on a tick.
    cases.push_back({"tick", 't', constructed + "t\r\nstack overflow\r\n", abort_status});
    return cases;
}

TEST(DosRuntimeFaults, EachEndsWithItsMessageAndLeavesTheVectors) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const std::vector<RuntimeCase> cases = fault_cases();
    DosDrive drive;
    drive.copy_program("RUNTIME.COM");
    drive.copy_program("VECTOR.COM");
    std::vector<std::string> runs{"VECTOR"};
    for (const RuntimeCase& c : cases) {
        const std::string input = std::string{"IN"} + c.letter + ".TXT";
        drive.put(input, std::string(1, c.letter));
        runs.push_back("RUNTIME<" + input);
        runs.push_back("VECTOR");
    }
    const auto config = drive.write_config(commands_keeping_statuses(drive, runs));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive)};
    ASSERT_TRUE(dosbox.wait_for(runtime_limit)) << "DOSBox did not end";

    const std::string vector_before = drive.read(numbered_file("OUT", 0));
    ASSERT_EQ(vector_before.size(), 9u);
    EXPECT_EQ(vector_before.back(), 'T') << "the timer ticks";
    for (size_t n = 0; n < cases.size(); ++n) {
        const RuntimeCase& c = cases[n];
        const size_t run = 2 * n + 1;
        SCOPED_TRACE(std::string{"case "} + c.letter + ", run " + std::to_string(run));
        const std::string output = drive.read(numbered_file("OUT", run));
        if (c.output.empty()) {
            EXPECT_TRUE(divide_reported(c.letter, output)) << output;
        } else {
            EXPECT_EQ(output, c.output);
        }
        EXPECT_EQ(read_status(drive, numbered_file("ST", run)), c.status);
        EXPECT_EQ(drive.read(numbered_file("OUT", run + 1)), vector_before)
            << "the divide-error and timer-tick vectors, and the timer going on, after the run";
    }
}

}  // namespace
}  // namespace rmkit::dostest
