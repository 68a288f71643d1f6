// The flags line and quoted text.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <rmkit/data/data_block.h>
#include <rmkit/diag/flags.h>
#include <rmkit/diag/quoted.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

using FlagsLineTest = SimTest;
using QuotedWalkTest = SimTest;

// One flags word and the text it must print. Each mnemonic is two letters and a space, so the line
// is 24 characters with a space at its end.
struct FlagsCase {
    uint16_t flags;
    const char* line;
};

// Shows the word in hex without leading zeros when a case fails: 0x0ED5 prints as "flags ED5h".
void PrintTo(const FlagsCase& c, std::ostream* out) { *out << "flags " << std::hex << std::uppercase << c.flags << "h"; }

class FlagsTest : public SimTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(FlagsTest, EightMnemonicsInEightWritesThenTheLineEnd) {
    pc.set_flags(GetParam().flags);
    dbg_print_flags();
    EXPECT_EQ(pc.output(), std::string(GetParam().line) + "\r\n");
    const std::vector<std::string> seen = writes();
    // Eight writes of three characters, then one for the line end.
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0], "W:" + std::string(GetParam().line, 3));
    EXPECT_EQ(seen[8], "W:\r\n");
    // The word is fetched once, so all eight mnemonics describe the same moment.
    EXPECT_EQ(calls_of(Op::flags_word).size(), 1u);
}

// 0x0ED5 is the sum of the eight shown bits: 800h OV, 400h DN, 200h EI, 80h NG, 40h ZR, 10h AC, 4
// PE and 1 CY. Taking 200h away gives 0x0CD5, where only EI turns to DI.
INSTANTIATE_TEST_SUITE_P(Words, FlagsTest,
                         ::testing::Values(FlagsCase{0x0202, "NV UP EI PL NZ NA PO NC "},
                                           FlagsCase{0x0ED5, "OV DN EI NG ZR AC PE CY "},
                                           FlagsCase{0x0CD5, "OV DN DI NG ZR AC PE CY "},
                                           FlagsCase{0x0002, "NV UP DI PL NZ NA PO NC "},
                                           FlagsCase{0xFFFF, "OV DN EI NG ZR AC PE CY "},
                                           FlagsCase{0xF12A, "NV UP DI PL NZ NA PO NC "},   // only unshown bits
                                           FlagsCase{0x0801, "OV UP DI PL NZ NA PO CY "}));

TEST_F(FlagsLineTest, EndsWithTheTextAtNewlinePtr) {
    // The line end is looked up through newline_ptr at print time, so pointing it at mid_text puts
    // "- " where CR LF would be.
    set_newline_ptr(offsetof(DataBlock, mid_text));
    pc.set_flags(0x0040);
    dbg_print_flags();
    EXPECT_EQ(pc.output(), "NV UP DI PL ZR NA PO NC - ");
}

struct QuotedCase {
    const char* name;
    SegAddr at;
    std::string bytes;   // placed at `at`, NUL included where wanted
    // One entry for each expected write, the opening and closing quotes included.
    std::vector<std::string> writes;
};

class QuotedTest : public SimTest, public ::testing::WithParamInterface<QuotedCase> {};

TEST_P(QuotedTest, EachByteInItsOwnWriteBetweenTheQuotes) {
    const QuotedCase& c = GetParam();
    // The offset wraps at 16 bits: from FFFFh the second byte goes to offset 0000h of the same
    // segment.
    for (size_t i = 0; i < c.bytes.size(); ++i)
        pc.memory().write(c.at.plus(static_cast<uint16_t>(i)), static_cast<uint8_t>(c.bytes[i]));
    dbg_print_quoted(c.at.segment, c.at.offset);
    EXPECT_EQ(writes(), c.writes);
}

// The explicit lengths keep the NUL in the string; without them it would stop before the
// terminator and none would be stored. The last case stores nothing and reads the data block
// itself, where a quote and a NUL stand at 0103h.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTest,
    ::testing::Values(
        QuotedCase{"abc", {0x4000, 0x0010}, std::string("abc\0", 4), {"W:'", "W:a", "W:b", "W:c", "W:'"}},
        QuotedCase{"empty", {0x4000, 0x0010}, std::string(1, '\0'), {"W:'", "W:'"}},
        QuotedCase{"quote_inside", {0x4000, 0x0010}, std::string("a'\0", 3), {"W:'", "W:a", "W:'", "W:'"}},
        QuotedCase{"raw_bytes", {0x4000, 0x0010}, std::string("\r\xFF\0", 3), {"W:'", "W:\r", "W:\xFF", "W:'"}},
        QuotedCase{"wraps_in_segment", {0x4000, 0xFFFF}, std::string("ab\0", 3), {"W:'", "W:a", "W:b", "W:'"}},
        QuotedCase{"in_the_data_block", {0x1234, 0x0103}, "", {"W:'", "W:'", "W:'"}}),
    ::testing::PrintToStringParamName());

// A quote whose NUL is gone runs on to the block's end and no further.
TEST_F(QuotedWalkTest, QuoteWithoutItsNulIsCutAtTheBlocksEnd) {
    char* const block = reinterpret_cast<char*>(&data_block);
    const size_t close = offsetof(DataBlock, close_quote);
    // Overwrites everything from the closing quote to the block's end, so no NUL is left to stop
    // the write. The opening quote lies outside this range and still prints normally.
    std::memset(block + close, 'q', data_block_size - close);
    // An empty text leaves just the two quote writes to compare.
    pc.memory().write(SegAddr{0x4000, 0}, 0);
    dbg_print_quoted(0x4000, 0);
    EXPECT_EQ(writes(), (std::vector<std::string>{"W:'", "W:" + std::string(data_block_size - close, 'q')}));
}

TEST_F(QuotedWalkTest, SegmentWithoutNulEndsAfterOnePass) {
    constexpr uint32_t segment_size = pc::segment_bytes;
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 before reaching the
    // segment's size.
    for (uint32_t offset = 0; offset < segment_size; ++offset)
        pc.memory().write(SegAddr{0x5000, static_cast<uint16_t>(offset)}, 'x');
    // Starting in the middle, one pass runs from 1234h to FFFFh and then from 0000h to 1233h, so
    // each byte is shown once.
    dbg_print_quoted(0x5000, 0x1234);
    EXPECT_EQ(pc.output(), "'" + std::string(segment_size, 'x') + "'");
    const std::vector<Call> reads = calls_of(Op::mem_byte);
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front().args[1], 0x1234);
    // One write for each byte and two for the quotes.
    EXPECT_EQ(calls_of(Op::handle_write).size(), segment_size + 2);
}

}  // namespace
}  // namespace rmkit::sim::testing
