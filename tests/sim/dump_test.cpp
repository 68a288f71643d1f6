// The memory dump: line format, offset wrap, the live data block, the line
// end through newline_ptr, and which service carries each piece.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <rmkit/data/data_block.h>
#include <rmkit/diag/dump.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

using DumpTest = SimTest;

void put_bytes(SimPc& pc, SegAddr at, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) pc.memory().write(at.plus(static_cast<uint16_t>(i)), bytes[i]);
}

std::vector<uint8_t> ascending(uint8_t first, size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(first + i));
    return bytes;
}

// The bytes sit on both sides of the printable limits. 21h and 7Eh show as themselves, while 1Fh,
// 20h and 7Fh become dots, so a blank in memory looks like a NUL in the character column. The dot
// for 2Eh is the byte itself.
TEST_F(DumpTest, LineShowsAddressBytesAndPrintableCharacters) {
    put_bytes(pc, SegAddr{0x5000, 0x1230},
              {0x00, 0x1F, 0x20, 0x21, 0x41, 0x7E, 0x7F, 0x80, 0xFF, 0x30, 0x39, 0x61, 0x7A, 0x2E, 0x0D, 0x0A});
    dbg_dump(0x5000, 0x1230, 1);
    EXPECT_EQ(pc.output(), "5000:1230  00 1F 20 21 41 7E 7F 80 - FF 30 39 61 7A 2E 0D 0A  ...!A~...09az...\r\n");
}

// The first line takes eight bytes from FFF8h to FFFFh and eight from 0000h, and the second starts
// at FFF8h + 10h = 10008h, cut to 0008h. The Z bytes are a decoy: an offset that carried into the
// segment would show them instead of "ijkl".
TEST_F(DumpTest, OffsetsWrapInsideTheSegment) {
    put_bytes(pc, SegAddr{0x6000, 0xFFF8}, ascending('a', 8));
    put_bytes(pc, SegAddr{0x6000, 0x0000}, ascending('i', 24));
    put_bytes(pc, SegAddr{0x7000, 0x0000}, std::vector<uint8_t>(16, 'Z'));   // linear 6000:10000h
    dbg_dump(0x6000, 0xFFF8, 2);
    EXPECT_EQ(pc.output(),
              "6000:FFF8  61 62 63 64 65 66 67 68 - 69 6A 6B 6C 6D 6E 6F 70  abcdefghijklmnop\r\n"
              "6000:0008  71 72 73 74 75 76 77 78 - 79 7A 7B 7C 7D 7E 7F 80  qrstuvwxyz{|}~..\r\n");
}

TEST_F(DumpTest, TwoLinesFromFFF0ShowFFF0And0000) {
    dbg_dump(0x0100, 0xFFF0, 2);
    // A line with a CR LF end is 80 characters: 11 for the address and gap, 48 for the bytes, 2
    // for the dash, 1 blank, 16 characters and 2 for the end. The second line therefore starts at
    // index 80.
    ASSERT_EQ(pc.output().size(), 160u);
    EXPECT_EQ(pc.output().substr(0, 11), "0100:FFF0  ");
    EXPECT_EQ(pc.output().substr(80, 11), "0100:0000  ");
}

TEST_F(DumpTest, LineCountZeroMakesNoCallAtAll) {
    dbg_dump(0x1234, 0, 0);
    EXPECT_TRUE(pc.calls().empty());
}

// The dump formats through a scratch inside the block it shows. For offset 0080h the scratch at
// 82h first holds "0080", then the byte 00h overwrites its first three places with "00" and a NUL,
// which leaves 30 30 00 30 00 for the line to show.
TEST_F(DumpTest, DataBlockLinesShowTheLiveBlock) {
    struct BlockLine {
        uint16_t offset;
        const char* text;
    };
    constexpr BlockLine lines[] = {
        {0x0080, "1234:0080  00 00 30 30 00 30 00 00 - 00 00 00 00 00 00 00 00  ..00.0.........."},
        {0x00A0, "1234:00A0  0D 0A 00 A0 00 08 00 A5 - 00 30 31 32 33 34 35 36  .........0123456"},
        {0x00B0, "1234:00B0  37 38 39 41 42 43 44 45 - 46 4F 56 20 00 4E 56 20  789ABCDEFOV..NV."},
    };
    for (const BlockLine& line : lines) {
        pc.clear_record();
        dbg_dump(0x1234, line.offset, 1);
        EXPECT_EQ(pc.output(), std::string(line.text) + "\r\n") << line.offset;
    }
}

TEST_F(DumpTest, ScratchKeepsTheLastByteAndOffsetDigits) {
    dbg_dump(0x4000, 0x0120, 1);   // sixteen zero bytes
    // The explicit length keeps the embedded NULs, and the literal is split because \0 followed by
    // a 0 would be read as one octal escape. The lone '0' is the last digit of offset 0120h, which
    // the shorter byte text does not reach.
    EXPECT_EQ(std::string(data_block.cvt_scratch, 5), std::string("00\0" "0\0", 5));
    EXPECT_EQ(data_block.cvt_scratch[5], 0);
}

TEST_F(DumpTest, EachLineTakesTheSameSequenceOfWritesAndReads) {
    put_bytes(pc, SegAddr{0x2000, 0x0010}, ascending('A', 16));
    dbg_dump(0x2000, 0x0010, 2);

    std::vector<std::string> line{"W:2000", "W::", "W:0010", "W:  "};
    for (int i = 0; i < 16; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", 'A' + i);
        line.push_back(std::string("W:") + digits);
        line.push_back("W: ");
        if (i == 7) line.push_back("W:- ");
    }
    // The blank before the character column and the characters go out through char_out, and the
    // other pieces through handle_write.
    line.push_back("C: ");
    for (int i = 0; i < 16; ++i) line.push_back("C:" + std::string(1, static_cast<char>('A' + i)));
    line.push_back("W:\r\n");
    const std::vector<std::string> seen = writes();
    // One line makes 4 + 32 + 1 + 1 + 16 + 1 = 55 output calls, so index 55 + 2 is the offset
    // piece of the second line.
    ASSERT_EQ(seen.size(), 2 * line.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<long>(line.size())), line);
    EXPECT_EQ(seen[line.size() + 2], "W:0020");

    // Each byte is read twice: once for its hex column, once for its character.
    const std::vector<Call> reads = calls_of(Op::mem_byte);
    ASSERT_EQ(reads.size(), 64u);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(reads[i].args[0], 0x2000);
        EXPECT_EQ(reads[i].args[1], 0x0010 + i % 16) << i;
    }
}

// The texts between the columns are the block's as a dump starts: changed
// ones count from the next dump on, and an empty one still makes its write.
TEST_F(DumpTest, PiecesAreTheBlocksTextsAtEachDump) {
    dbg_dump(0x2000, 0, 1);
    const size_t writes_per_line = writes().size();
    data_block.mid_text[0] = '|';
    data_block.mid_text[1] = 0;
    // This empties the blank after each byte. The one before the character column stays in the
    // expected line, as it is sent by char_out and does not come from this text.
    data_block.blank_text[0] = 0;
    pc.clear_record();
    dbg_dump(0x2000, 0, 1);
    EXPECT_EQ(pc.output(), "2000:0000  0000000000000000|0000000000000000 ................\r\n");
    EXPECT_EQ(writes().size(), writes_per_line);
}

// A NUL among the digits ends the scratch text where it lands.
TEST_F(DumpTest, NulDigitShortensTheScratchText) {
    data_block.hex_digits[0] = 0;
    put_bytes(pc, SegAddr{0x5555, 0x5550}, {0x00, 0x05, 0x50, 0x55});
    dbg_dump(0x5555, 0x5550, 1);
    const std::vector<std::string> seen = writes();
    ASSERT_GT(seen.size(), 10u);
    EXPECT_EQ(seen[2], "W:555");   // offset 5550h
    // Four pieces precede the bytes and a blank follows each one, so byte i is at index 4 + 2i.
    // With the zero digit a NUL, 05h gives an empty text because the NUL comes first, and 50h
    // gives "5".
    const std::vector<std::string> bytes{seen[4], seen[6], seen[8], seen[10]};
    EXPECT_EQ(bytes, (std::vector<std::string>{"W:", "W:", "W:5", "W:55"}));
}

// A piece whose NUL is gone runs on to the block's end and no further.
TEST_F(DumpTest, PieceWithoutItsNulIsCutAtTheBlocksEnd) {
    char* const block = reinterpret_cast<char*>(&data_block);
    const size_t mid = offsetof(DataBlock, mid_text);
    // The fill goes through a raw pointer because it runs across the members that follow mid_text,
    // leaving no NUL from there to the end.
    std::memset(block + mid, 'm', data_block_size - mid);
    dbg_dump(0x2000, 0, 1);
    const std::vector<std::string> seen = writes();
    ASSERT_GT(seen.size(), 20u);
    EXPECT_EQ(seen[20], "W:" + std::string(data_block_size - mid, 'm'));   // after the eighth byte
}

struct LineEndCase {
    const char* name;
    uint16_t newline_offset;
    const char* line_end;
};

class DumpLineEndTest : public DumpTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(DumpLineEndTest, LineEndIsTheTextAtNewlinePtrInsideTheBlock) {
    data_block.program_data[sizeof data_block.program_data - 2] = 'Y';
    data_block.program_data[sizeof data_block.program_data - 1] = 'Z';   // no NUL to the block's end
    set_newline_ptr(GetParam().newline_offset);
    dbg_dump(0x3000, 0, 2);
    const std::string end = GetParam().line_end;
    // 78 is the line without its end. For the cases with an empty end this size is the real check,
    // since comparing an empty substring below passes whatever was written.
    ASSERT_EQ(pc.output().size(), 2 * (78 + end.size()));
    EXPECT_EQ(pc.output().substr(78, end.size()), end);
    EXPECT_EQ(pc.output().substr(pc.output().size() - end.size()), end);
}

// The last four cases step over the edge of the block: two bytes left, one left, none, and far
// beyond. A pointer at or past the end gives an empty text.
INSTANTIATE_TEST_SUITE_P(Offsets, DumpLineEndTest,
                         ::testing::Values(LineEndCase{"crlf", 0xA0, "\r\n"}, LineEndCase{"bs_text", 0xA5, "\b"},
                                           LineEndCase{"gap_text", 0xFB, "  "},
                                           LineEndCase{"last_two_bytes", data_block_size - 2, "YZ"},
                                           LineEndCase{"last_byte", data_block_size - 1, "Z"},
                                           LineEndCase{"past_the_block", data_block_size, ""},
                                           LineEndCase{"ffff", 0xFFFF, ""}),
                         ::testing::PrintToStringParamName());

class LongDumpTest : public SimTest {
protected:
    static SimConfig unrecorded() {
        SimConfig config;
        // At 55 output calls and 32 reads a line, the log would grow to more than 2.8 million
        // entries. The output text is still kept, and the test needs nothing else.
        config.record_calls = false;
        return config;
    }
    LongDumpTest() : SimTest(unrecorded()) {}
};

// The count has its top bit set, so a signed 16-bit count would be negative. The last line is
// number 7FFFh, and 7FFFh * 10h = 7FFF0h wraps to offset FFF0h.
TEST_F(LongDumpTest, LineCount8000hWrites32768Lines) {
    dbg_dump(0x9000, 0, 0x8000);
    ASSERT_EQ(pc.output().size(), 0x8000u * 80u);
    EXPECT_EQ(pc.output().substr(0x7FFFu * 80u, 10), "9000:FFF0 ");
}

}  // namespace
}  // namespace rmkit::sim::testing
