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
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, "")};
    ASSERT_TRUE(dosbox.wait_for(runtime_limit)) << "DOSBox did not end";
    EXPECT_EQ(drive.read(out_file), expected.output);
    EXPECT_EQ(read_status(drive), expected.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosRuntime, ::testing::ValuesIn(dosbox_cases()),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace rmkit::dostest
