// RUNTIME.COM in DOSBox: global constructors and destructors, function-local
// statics, copies, virtual calls and 64-bit arithmetic of ordinary C++, and
// the runtime's own endings, each checked byte for byte with its status.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/case_name.h"
#include "dos/dosbox_run.h"
#include "dos/runtime/cases.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds runtime_limit{60'000};
constexpr char input_file[] = "IN.TXT";
constexpr int abort_status = 3;

std::string hex(uint64_t value) {
    char text[18];
    std::snprintf(text, sizeof text, "%016" PRIX64 " ", value);
    return text;
}

std::string line_of(const Results& results) {
    std::string line;
    for (uint8_t i = 0; i < results.count; ++i) line += hex(results.values[i]);
    return line + "\r\n";
}

// The lines the 'r' case computes, worked out on the host.
std::string wide_number_lines() {
    std::string lines;
    for (const DivisionCase& division : division_cases)
        lines += line_of(division_results(division.dividend, division.divisor));
    for (const uint8_t shift : shift_counts) lines += line_of(shift_results(shifted, shift));
    return lines;
}

struct RuntimeCase {
    const char* name;
    char letter;
    std::string output;
    int status;
};
using rmkit::testing::PrintTo;

// The constructors: the first file's global, the old-style list from its
// last entry, the second file's global.
const std::string constructed = "+p21+g";

std::vector<RuntimeCase> runtime_cases() {
    return {
        {"ReturnRunsDestructorsInReverse", 'r',
         constructed + "r\r\n+s\r\ncopy ok\r\n" + "0101234789" + "1234734789" + "ab347347**" +
             " cmp ok\r\narea ok ~square \r\n" + wide_number_lines() + "-s-g-p",
         0},
        {"TerminateRunsDestructors", 'x', constructed + "x\r\n+s-s-g-p", 7},
        {"PureVirtualCallAborts", 'p', constructed + "p\r\npure virtual function called\r\n",
         abort_status},
        {"DeleteAborts", 'd',
         constructed + "d\r\n+soperator delete called: a DOS program has no heap\r\n",
         abort_status},
        {"FullDestructorTable", 'f', constructed + "f\r\n" + std::string(30, '.') + "-g-p", 0},
        {"WideDivisionByZeroAborts", 'z', constructed + "z\r\ndivision by zero\r\n", abort_status},
        {"OverfullDestructorTableAborts", 'o',
         constructed + "o\r\ntoo many objects with destructors: a DOS program has room for 32\r\n",
         abort_status},
    };
}

// The same sources optimised for size and not optimised at all.
const std::string programs[] = {"RUNTIME", "RUNTIME0"};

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

INSTANTIATE_TEST_SUITE_P(Cases, DosRuntime,
                         ::testing::Combine(::testing::ValuesIn(programs),
                                            ::testing::ValuesIn(runtime_cases())),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace rmkit::dostest
