// Texts and the values cvt_parse_int reads from them: one table for the
// simulated PC's tests and the conformance program, so it builds freestanding.
#pragma once

#include <stdint.h>

namespace rmkit::testing {

struct ParseCase {
    const char* text;
    int32_t value;
};

inline constexpr ParseCase parse_cases[] = {
    {"", 0},
    {"007", 7},
    {"42", 42},
    {"  + +17", 17},
    {" \t+\t +17", 17},
    {"\t-12", -12},
    {"-5", -5},
    {"- 5", 0},   // the blank after the minus ends the number
    {"+-5", -5},
    {"-+5", 0},
    {"--5", 0},
    {"-0", 0},
    {"12abc", 12},
    {"1 2", 1},
    {"\r5", 0},   // only blanks, tabs and plus signs are skipped
    {"\n5", 0},
    {"+", 0},
    {"-", 0},
    {"2147483647", 2147483647},
    {"2147483648", INT32_MIN},
    {"-2147483648", INT32_MIN},
    {"-2147483649", 2147483647},
    {"4294967295", -1},
    {"4294967296", 0},
    {"4294967297", 1},
    {"99999999999", 1215752191},
    {"18446744073709551617", 1},
    {"-4294967295", 1},
    {"000000000000000000042", 42},
};

}  // namespace rmkit::testing
