// Hexadecimal, decimal and binary text, number parsing and case folding.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <rmkit/convert/binary.h>
#include <rmkit/convert/case.h>
#include <rmkit/convert/parse.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include "sim_fixture.h"
#include "common/guarded_text.h"
#include "common/parse_cases.h"

namespace rmkit::testing {
// Found by argument-dependent lookup beside the shared table's case type.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }
}  // namespace rmkit::testing

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;
using rmkit::testing::convert_guarded;

// Number conversions, number parsing and case folding are checked against literal texts or values
// worked out in the test. The hexadecimal and binary converters write through convert_guarded,
// which is given room for exactly the digits and the NUL. Hexadecimal digits are looked up in the
// shared data block, so its content affects those results, while folding changes the caller's text
// in place.
struct HexCase {
    uint32_t value;
    int digits;
    const char* text;
};

std::string hex_text(const HexCase& c) {
    return convert_guarded(
        [&](char* out) {
            // The digit count selects the routine, and the casts narrow the value to that
            // routine's width. A count other than 2, 4 or 8 would call none of them.
            if (c.digits == 2) cvt_hex8(static_cast<uint8_t>(c.value), out);
            if (c.digits == 4) cvt_hex16(static_cast<uint16_t>(c.value), out);
            if (c.digits == 8) cvt_hex32(c.value, out);
        },
        static_cast<size_t>(c.digits) + 1);
}

using ConvertTest = SimTest;

TEST_F(ConvertTest, HexTextHasFixedWidthUpperCaseDigits) {
    constexpr HexCase cases[] = {
        {0x00, 2, "00"},          {0x0A, 2, "0A"},          {0xFF, 2, "FF"},           {0x5C, 2, "5C"},
        {0x0000, 4, "0000"},      {0x1234, 4, "1234"},      {0xABCD, 4, "ABCD"},       {0x00F0, 4, "00F0"},
        {0xFFFF, 4, "FFFF"},      {0, 8, "00000000"},       {0x89ABCDEF, 8, "89ABCDEF"}, {1, 8, "00000001"},
        {0xFFFFFFFF, 8, "FFFFFFFF"}, {0x10000000, 8, "10000000"},
    };
    for (const HexCase& c : cases) EXPECT_EQ(hex_text(c), c.text) << c.value << "/" << c.digits;
}

TEST_F(ConvertTest, HexDigitsComeFromTheDataBlock) {
    // Lower-case digits in the table must show up in the output, which proves that the routine
    // holds no table of its own. The upper-case expectations above need the block's usual digits.
    // The case's text is left empty because hex_text does not read it.
    std::memcpy(data_block.hex_digits, "0123456789abcdef", sizeof data_block.hex_digits);
    EXPECT_EQ(hex_text({0xBEEF, 4, ""}), "beef");
}

TEST_F(ConvertTest, Bin8) {
    struct BinaryCase {
        uint8_t value;
        const char* text;
    };
    // 80h and 01h would swap their texts if the bits came out in reverse order, which the
    // symmetric 00h and FFh cannot show.
    constexpr BinaryCase cases[] = {
        {0x00, "00000000"}, {0xA5, "10100101"}, {0x80, "10000000"}, {0xFF, "11111111"}, {0x01, "00000001"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_bin8(c.value, out); }, 9), c.text);
}

using rmkit::testing::ParseCase;

class ParseTest : public SimTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ReadsTheNumberAtTheStart) { EXPECT_EQ(cvt_parse_int(GetParam().text), GetParam().value); }

// No name generator is passed, so the cases are numbered, and the PrintTo above shows the text of
// each.
INSTANTIATE_TEST_SUITE_P(Texts, ParseTest, ::testing::ValuesIn(rmkit::testing::parse_cases));

// Every byte 01h-FFh once, in order.
std::string all_bytes() {
    std::string text;
    // Starts at 1 because a NUL would end the folding early. The counter is an int, since an 8-bit
    // one would wrap at FFh and never leave the loop.
    for (int byte = 1; byte <= 0xFF; ++byte) text += static_cast<char>(byte);
    return text;
}

// Works on its own copy, so the caller's text stays available for comparison. The string keeps its
// size, and with it any bytes behind an embedded NUL.
std::string folded(void (*fold)(char*), std::string text) {
    fold(text.data());
    return text;
}

TEST_F(ConvertTest, CaseFoldingChangesOnlyTheLettersOfTheOtherCase) {
    const std::string before = all_bytes();
    const std::string lower = folded(cvt_lower, before);
    const std::string upper = folded(cvt_upper, before);
    for (size_t i = 0; i < before.size(); ++i) {
        // Where char is signed, bytes from 80h up would be negative; the cast gives them their
        // values from 128 to 255.
        const auto byte = static_cast<unsigned char>(before[i]);
        const bool capital = byte >= 'A' && byte <= 'Z';
        const bool small = byte >= 'a' && byte <= 'z';
        // Letter cases lie 32 apart in ASCII: 'A' is 65 and 'a' is 97. Every other byte must come
        // back unchanged.
        EXPECT_EQ(static_cast<unsigned char>(lower[i]), capital ? byte + 32 : byte) << std::hex << int{byte};
        EXPECT_EQ(static_cast<unsigned char>(upper[i]), small ? byte - 32 : byte) << std::hex << int{byte};
    }
}

TEST_F(ConvertTest, CaseFoldingExamples) {
    EXPECT_EQ(folded(cvt_upper, "Hello, World!"), "HELLO, WORLD!");
    EXPECT_EQ(folded(cvt_lower, "Hello, World!"), "hello, world!");
    // These four characters lie directly before and after the two letter ranges, so a range one
    // too wide would change one of them.
    EXPECT_EQ(folded(cvt_lower, "@[`{"), "@[`{");
    EXPECT_EQ(folded(cvt_upper, "@[`{"), "@[`{");
    EXPECT_EQ(folded(cvt_lower, ""), "");
    // Folding stops at the NUL.
    const std::string stopped = folded(cvt_lower, std::string("AB\0CD", 5));
    EXPECT_EQ(stopped, std::string("ab\0CD", 5));
}

}  // namespace
}  // namespace rmkit::sim::testing
