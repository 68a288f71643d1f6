// Signed decimal text of every width. The file is built twice: against the
// toolkit as the host has it, and with the converters compiled for size, as
// the DOS build has them (decimal_size_form_tests), since that form is
// another routine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <rmkit/convert/decimal.h>
#include "common/guarded_text.h"

namespace rmkit::testing {
namespace {

template <typename Value>
struct DecimalCase {
    Value value;
    const char* text;
};

TEST(DecimalText, Dec8) {
    constexpr DecimalCase<int8_t> cases[] = {{127, "127"}, {-1, "-1"}, {-128, "-128"}, {10, "10"},
                                             {0, "0"},     {-10, "-10"}, {9, "9"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec8(c.value, out); }, std::strlen(c.text) + 1), c.text);
}

TEST(DecimalText, Dec16) {
    constexpr DecimalCase<int16_t> cases[] = {{32767, "32767"}, {-32768, "-32768"}, {0, "0"},
                                              {-1, "-1"},       {10000, "10000"},   {-9999, "-9999"}};
    for (const auto& c : cases)
        EXPECT_EQ(convert_guarded([&](char* out) { cvt_dec16(c.value, out); }, std::strlen(c.text) + 1), c.text);
}

TEST(DecimalText, Dec32) {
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
// limits of each width: every place where a text gains a digit; and every
// power of two and the value below it.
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
    // Where the bit length grows: the size form takes its places from it.
    for (int64_t power = 2; power <= std::numeric_limits<int32_t>::max(); power *= 2) {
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
TEST(DecimalText, DecimalTextAtEveryLengthBoundary) {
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
TEST(DecimalText, DecimalTextOfEvery16BitValue) {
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

}  // namespace
}  // namespace rmkit::testing
