// A program DOS loads with less memory than its segment: the start-up
// reads the segment past its memory from the prefix and, short of the
// stack's top, ends with a message before it moves the stack or sets a
// vector; with enough it runs as with all memory.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "common/case_name.h"

namespace rmkit::emu {
namespace {

using rmkit::testing::PrintTo;

struct MemoryCase {
    const char* name;
    const char* program;
    uint16_t paragraphs;
    const char* out;
    const char* err;
    int exit_status;
};

// The stack's top is FFF0h, so FFFh paragraphs are the least that holds
// it; DOS's own stack pointer lies at the top of the memory given.
constexpr MemoryCase memory_cases[] = {
    {"EmptyWithOneParagraphShort", "EMPTY.COM", 0x0FFE, "", "not enough memory\r\n", 3},
    {"EmptyWithFourKibibytes", "EMPTY.COM", 0x0100, "", "not enough memory\r\n", 3},
    {"EmptyWithTheLeastItNeeds", "EMPTY.COM", 0x0FFF, "", "", 0},
    {"EmptyWithTheWholeSegment", "EMPTY.COM", 0x1000, "", "", 0},
    {"OneTextShort", "ONETEXT.COM", 0x0800, "", "not enough memory\r\n", 3},
    {"OneTextWithTheLeastItNeeds", "ONETEXT.COM", 0x0FFF, "rmkit\r\n", "", 0},
};

class ProgramMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(ProgramMemory, TooLittleEndsWithTheMessageEnoughRuns) {
    const MemoryCase& memory = GetParam();
    ComOptions options;
    options.memory_paragraphs = memory.paragraphs;
    sim::SimPc pc;
    const ComRun run = run_com(std::string(RMKIT_DOS_DIR) + "/" + memory.program, pc, options);
    // No fault: in particular no vector left set and no write outside.
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.out, memory.out);
    EXPECT_EQ(run.err, memory.err);
    EXPECT_EQ(run.exit_status, memory.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramMemory, ::testing::ValuesIn(memory_cases), rmkit::testing::case_name);

// Memory that cannot hold the prefix, the image and DOS's stack word is no
// load DOS would make.
TEST(ProgramMemory, LessThanTheImageIsRefused) {
    ComOptions options;
    options.memory_paragraphs = 0x0010;
    sim::SimPc pc;
    EXPECT_THROW(run_com(std::string(RMKIT_DOS_DIR) + "/EMPTY.COM", pc, options), std::invalid_argument);
}

}  // namespace
}  // namespace rmkit::emu
