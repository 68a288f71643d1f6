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
#include <rmkit/convert/decimal.h>
#include <rmkit/convert/parse.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/hex.h>
#include "sim_fixture.h"
#include "common/parse_cases.h"

namespace rmkit::testing {
// Found by argument-dependent lookup beside the shared table's case type.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }
}  // namespace rmkit::testing

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

constexpr char guard = '\xEE';

// Runs `convert` on a guard-filled buffer and returns the text; fails when
// the converter wrote past `longest` bytes (text and NUL).
template <typename Convert>
std::string convert_guarded(Convert convert, size_t longest) {
    std::array<char, 24> buffer;
    buffer.fill(guard);
    convert(buffer.data());
    for (size_t i = longest; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], guard) << "byte " << i;
    return std::string(buffer.data());
}

struct HexCase {
    uint32_t value;
    int digits;
    const char* text;
};

std::string hex_text(const HexCase& c) {
    return convert_guarded(
        [&](char* out) {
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
    std::memcpy(data_block.hex_digits, "0123456789abcdef", sizeof data_block.hex_digits);
    EXPECT_EQ(hex_text({0xBEEF, 4, ""}), "beef");
}

template <typename Value>
struct DecimalCase {
    Value value;
    const char* text;
};

TEST_F(ConvertTest, Dec8) {
    constexpr DecimalCase<int8_t> cases[] = {{127, "127"}, {-1, "-1"}, {-128, "-128"}, {10, "10"},
                                             {0, "0"},     {-10, "-10"}, {9, "9"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec8(c.value, out); }, std::strlen(c.text) + 1), c.text);
}

TEST_F(ConvertTest, Dec16) {
    constexpr DecimalCase<int16_t> cases[] = {{32767, "32767"}, {-32768, "-32768"}, {0, "0"},
                                              {-1, "-1"},       {10000, "10000"},   {-9999, "-9999"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec16(c.value, out); }, std::strlen(c.text) + 1), c.text);
}

TEST_F(ConvertTest, Dec32) {
    constexpr DecimalCase<int32_t> cases[] = {{2147483647, "2147483647"},
                                              {INT32_MIN, "-2147483648"},
                                              {1000000, "1000000"},
                                              {0, "0"},
                                              {-1, "-1"},
                                              {-1000000000, "-1000000000"},
                                              {65536, "65536"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec32(c.value, out); }, std::strlen(c.text) + 1), c.text);
}

// 9/10, 99/100, ... up to 999999999/1000000000, each negated too, 0 and the
// limits of each width: every place where a text gains a digit.
std::vector<int64_t> decimal_length_boundaries() {
    std::vector<int64_t> values = {0,
                                   std::numeric_limits<int8_t>::min(),  std::numeric_limits<int8_t>::max(),
                                   std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                                   std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int64_t power = 10; power <= std::numeric_limits<int32_t>::max(); power *= 10) {
        for (const int64_t value : {power - 1, power}) {
            values.push_back(value);
            values.push_back(-value);
        }
    }
    return values;
}

template <typename Value>
bool fits(int64_t value) {
    return value >= std::numeric_limits<Value>::min() && value <= std::numeric_limits<Value>::max();
}

// Against the standard library's text, each in room for exactly its text
// and NUL, at every width the value fits.
TEST_F(ConvertTest, DecimalTextAtEveryLengthBoundary) {
    for (const int64_t value : decimal_length_boundaries()) {
        const std::string want = std::to_string(value);
        const size_t room = want.size() + 1;
        if (fits<int8_t>(value)) {
            EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec8(static_cast<int8_t>(value), out); }, room), want);
        }
        if (fits<int16_t>(value)) {
            EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec16(static_cast<int16_t>(value), out); }, room), want);
        }
        if (fits<int32_t>(value)) {
            EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec32(static_cast<int32_t>(value), out); }, room), want);
        }
    }
}

// Every 16-bit value against the standard library's text, in room for
// exactly the text: each width's routine is compiled for its own range, and
// every way it places digits is met with every digit.
TEST_F(ConvertTest, DecimalTextOfEvery16BitValue) {
    for (int32_t value = std::numeric_limits<int16_t>::min(); value <= std::numeric_limits<int16_t>::max(); ++value) {
        const std::string want = std::to_string(value);
        const size_t room = want.size() + 1;
        if (fits<int8_t>(value)) {
            ASSERT_EQ(convert_guarded([&](char* out) { cvt_dec8(static_cast<int8_t>(value), out); }, room), want);
        }
        ASSERT_EQ(convert_guarded([&](char* out) { cvt_dec16(static_cast<int16_t>(value), out); }, room), want);
        ASSERT_EQ(convert_guarded([&](char* out) { cvt_dec32(value, out); }, room), want);
    }
}

TEST_F(ConvertTest, Bin8) {
    constexpr DecimalCase<uint8_t> cases[] = {
        {0x00, "00000000"}, {0xA5, "10100101"}, {0x80, "10000000"}, {0xFF, "11111111"}, {0x01, "00000001"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_bin8(c.value, out); }, 9), c.text);
}

using rmkit::testing::ParseCase;

class ParseTest : public SimTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ReadsTheNumberAtTheStart) { EXPECT_EQ(cvt_parse_int(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Texts, ParseTest, ::testing::ValuesIn(rmkit::testing::parse_cases));

// Every byte 01h-FFh once, in order.
std::string all_bytes() {
    std::string text;
    for (int byte = 1; byte <= 0xFF; ++byte) text += static_cast<char>(byte);
    return text;
}

std::string folded(void (*fold)(char*), std::string text) {
    fold(text.data());
    return text;
}

TEST_F(ConvertTest, CaseFoldingChangesOnlyTheLettersOfTheOtherCase) {
    const std::string before = all_bytes();
    const std::string lower = folded(cvt_lower, before);
    const std::string upper = folded(cvt_upper, before);
    for (size_t i = 0; i < before.size(); ++i) {
        const auto byte = static_cast<unsigned char>(before[i]);
        const bool capital = byte >= 'A' && byte <= 'Z';
        const bool small = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(static_cast<unsigned char>(lower[i]), capital ? byte + 32 : byte) << std::hex << int{byte};
        EXPECT_EQ(static_cast<unsigned char>(upper[i]), small ? byte - 32 : byte) << std::hex << int{byte};
    }
}

TEST_F(ConvertTest, CaseFoldingExamples) {
    EXPECT_EQ(folded(cvt_upper, "Hello, World!"), "HELLO, WORLD!");
    EXPECT_EQ(folded(cvt_lower, "Hello, World!"), "hello, world!");
    EXPECT_EQ(folded(cvt_lower, "@[`{"), "@[`{");
    EXPECT_EQ(folded(cvt_upper, "@[`{"), "@[`{");
    EXPECT_EQ(folded(cvt_lower, ""), "");
    // Folding stops at the NUL.
    const std::string stopped = folded(cvt_lower, std::string("AB\0CD", 5));
    EXPECT_EQ(stopped, std::string("ab\0CD", 5));
}

}  // namespace
}  // namespace rmkit::sim::testing
