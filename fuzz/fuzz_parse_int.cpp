// cvt_parse_int against a model that reads the number the other way round:
// the lexical steps as an index walk, and the digits summed from the last one
// as digit x 10^position, kept modulo 2^32 in 128-bit arithmetic.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <rmkit/convert/parse.h>
#include "fuzz_check.h"

namespace {

using Wide = unsigned __int128;
constexpr Wide word_modulus = Wide{1} << 32;
constexpr Wide sign_bit = Wide{1} << 31;

struct NumberText {
    size_t digits_begin;
    size_t digits_end;
    bool negative;
};

constexpr bool is_skipped(char byte) { return byte == ' ' || byte == '\t' || byte == '+'; }
constexpr bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

constexpr NumberText locate_number(const char* text) {
    size_t at = 0;
    while (is_skipped(text[at])) at++;
    const bool negative = text[at] == '-';
    const size_t begin = negative ? at + 1 : at;
    size_t end = begin;
    while (is_digit(text[end])) end++;
    return NumberText{begin, end, negative};
}

constexpr Wide digits_modulo_word(const char* text, NumberText number) {
    Wide sum = 0;
    Wide power = 1;   // 10^position, modulo 2^32
    for (size_t at = number.digits_end; at > number.digits_begin; --at) {
        sum = (sum + Wide(text[at - 1] - '0') * power) % word_modulus;
        power = power * 10 % word_modulus;
    }
    return sum;
}

constexpr int64_t model_parse(const char* text) {
    const NumberText number = locate_number(text);
    Wide value = digits_modulo_word(text, number);
    if (number.negative) value = (word_modulus - value) % word_modulus;
    const int64_t magnitude = static_cast<int64_t>(value);
    return value >= sign_bit ? magnitude - static_cast<int64_t>(word_modulus) : magnitude;
}

// The model itself must give the documented results before it judges anything.
static_assert(model_parse("") == 0);
static_assert(model_parse("007") == 7);
static_assert(model_parse(" \t+ +17") == 17);
static_assert(model_parse("- 5") == 0 && model_parse("+-5") == -5 && model_parse("-+5") == 0);
static_assert(model_parse("--5") == 0 && model_parse("-0") == 0 && model_parse("\r5") == 0);
static_assert(model_parse("12abc") == 12 && model_parse("1 2") == 1);
static_assert(model_parse("2147483648") == -2147483648 && model_parse("-2147483649") == 2147483647);
static_assert(model_parse("4294967295") == -1 && model_parse("4294967297") == 1);
static_assert(model_parse("99999999999") == 1215752191);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the input and its NUL, so any read past the end is caught.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::memcpy(text.get(), data, size);
    text[size] = 0;

    const int32_t parsed = rmkit::cvt_parse_int(text.get());
    rmkit::fuzz::require(parsed == model_parse(text.get()),
                         "cvt_parse_int differs from the 128-bit model");
    return 0;
}
