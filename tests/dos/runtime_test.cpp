// RUNTIME.COM in DOSBox: global constructors and destructors, function-local
// statics, copies, virtual calls and 64-bit arithmetic of ordinary C++, and
// the runtime's own endings, each checked byte for byte with its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, "")};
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
// status, and every way out leaves the divide-error vector as it was, so a
// second program's divide error is its own.
struct FaultCase {
    char letter;
    std::string output;   // after the constructors' and the letter's line; empty: a divide error
    int status;
};

// The place the program writes before it divides, and the handler's report,
// in the same segment.
const std::regex divide_report{
    "at ([0-9A-F]{4}):([0-9A-F]{4})\r\ndivide error at \\1:([0-9A-F]{4})\r\n"};
// Bytes from the dividing function's start to the faulting division.
constexpr unsigned long division_reach = 32;

std::vector<FaultCase> fault_cases() {
    std::vector<FaultCase> cases{
        {'w', "", abort_status},   // 16-bit, by zero
        {'w', "", abort_status},   // again, after a vector was put back
        {'l', "", abort_status},   // 32-bit, by zero
        {'m', "", abort_status},   // INT32_MIN / -1
        {'k', "stack overflow\r\n", abort_status},   // noticed at a DOS call
        {'e', "stack overflow\r\n", abort_status},   // noticed at the end
    };
    // The other ways out: con_exit, an abort, a return.
    for (const RuntimeCase& other : runtime_cases()) {
        if (other.letter != 'x' && other.letter != 'p' && other.letter != 'f') continue;
        const size_t prefix = constructed.size() + 3;
        cases.push_back({other.letter, other.output.substr(prefix), other.status});
    }
    return cases;
}

// The report of a divide error in `rest`, inside the function the program
// named.
void expect_divide_report(const std::string& rest) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(rest, match, divide_report)) << rest;
    const unsigned long function = std::stoul(match[2], nullptr, 16);
    const unsigned long division = std::stoul(match[3], nullptr, 16);
    EXPECT_GE(division, function) << rest;
    EXPECT_LT(division, function + division_reach) << rest;
}

TEST(DosRuntimeFaults, EachEndsWithItsMessageAndLeavesTheDivideVector) {
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const std::vector<FaultCase> cases = fault_cases();
    DosDrive drive;
    drive.copy_program("RUNTIME.COM");
    drive.copy_program("VECTOR.COM");
    std::vector<std::string> runs{"VECTOR"};
    for (const FaultCase& c : cases) {
        const std::string input = std::string{"IN"} + c.letter + ".TXT";
        drive.put(input, std::string(1, c.letter));
        runs.push_back("RUNTIME<" + input);
        runs.push_back("VECTOR");
    }
    const auto config = drive.write_config(commands_keeping_statuses(drive, runs));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, "")};
    ASSERT_TRUE(dosbox.wait_for(runtime_limit)) << "DOSBox did not end";

    const std::string vector_before = drive.read(numbered_file("OUT", 0));
    ASSERT_EQ(vector_before.size(), 4u);
    for (size_t n = 0; n < cases.size(); ++n) {
        const FaultCase& c = cases[n];
        SCOPED_TRACE(std::string{"case "} + c.letter + ", run " + std::to_string(2 * n + 1));
        const std::string output = drive.read(numbered_file("OUT", 2 * n + 1));
        const std::string prefix = constructed + c.letter + "\r\n";
        ASSERT_EQ(output.substr(0, prefix.size()), prefix) << output;
        const std::string rest = output.substr(prefix.size());
        if (c.output.empty()) {
            expect_divide_report(rest);
        } else {
            EXPECT_EQ(rest, c.output);
        }
        EXPECT_EQ(read_status(drive, numbered_file("ST", 2 * n + 1)), c.status);
        EXPECT_EQ(drive.read(numbered_file("OUT", 2 * n + 2)), vector_before)
            << "the divide-error vector after the run";
    }
}

}  // namespace
}  // namespace rmkit::dostest
