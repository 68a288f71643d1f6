// ARGS.COM in DOSBox, run from the shell with a command line: the tail DOS
// hands it, the words split from it and the exit status, byte for byte the
// simulated PC's run given the same tail.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/case_name.h"
#include "dos/dosbox_run.h"
#include "dos/sim_reference.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds args_limit{60'000};

struct TypedLine {
    std::string name;
    std::string after_name;   // typed after ARGS.COM; the redirection follows at once
    std::string tail;         // what DOS passes of it
    int words;
};

using rmkit::testing::PrintTo;

TypedLine typed_as_passed(std::string name, std::string after_name, int words) {
    return TypedLine{std::move(name), after_name, after_name, words};
}

const std::string long_word(70, 'x');
const TypedLine typed_lines[] = {
    typed_as_passed("Nothing", "", 0),
    typed_as_passed("TwoWords", " one two", 2),
    typed_as_passed("CaseKept", " Mixed CASE", 2),
    typed_as_passed("BlanksAndQuotes", "   /x   \"a b\"  c", 4),
    typed_as_passed("MoreWordsThanShown", " 1 2 3 4 5 6 7 8 9 10", 10),
    // 142 bytes typed: DOS passes the first 126, the second word cut short.
    {"LongerThanDosPasses", " " + long_word + " " + long_word,
     " " + long_word + " " + long_word.substr(0, 54), 2},
};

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
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, "")};
    ASSERT_TRUE(dosbox.wait_for(args_limit)) << "DOSBox did not end";
    const std::string output = drive.read(out_file);
    EXPECT_EQ(output.substr(0, output.find('\n') + 1), "command line [" + line.tail + "]\r\n");
    const SimRun sim = sim_args(line.tail);
    EXPECT_EQ(output, sim.output);
    EXPECT_EQ(read_status(drive), line.words);
    EXPECT_EQ(sim.exit_status, line.words);
}

INSTANTIATE_TEST_SUITE_P(TypedLine, DosArgs, ::testing::ValuesIn(typed_lines),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::dostest
