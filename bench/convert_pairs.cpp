// rmkit-convert-pairs: each converter beside the standard library's routine
// on the same inputs, timed in pairs. A row checks first that both give the
// same text (or value) for every input of its set, then runs rounds: in each,
// one pass of the toolkit's routine over the whole set and one of the
// reference, adjacent and in alternating order, so that a change in the
// shared machine's load falls on both sides of a pair. The ratio is each
// round's toolkit time over its reference time; the table gives the median
// of those ratios and their quartiles. Beside each row, the same loop and
// call storing only the NUL (or returning 0): the floor under both sides.
//   rmkit-convert-pairs [ROUNDS] [FILTER]
#include <algorithm>
#include <bit>
#include <bitset>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "values.h"
#include <rmkit/convert/binary.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/convert/parse.h>
#include <rmkit/diag/hex.h>

namespace rmkit::bench {
namespace {

constexpr std::size_t text_room = 16;   // the longest text, "-2147483648", and NUL
constexpr int hex_radix = 16;
constexpr int decimal_radix = 10;
constexpr int bits_per_digit = 4;   // of a hexadecimal digit
constexpr std::size_t bits_per_byte = 8;
constexpr std::int64_t small_decimal_max = 99;   // at most two digits
constexpr std::int64_t small_hex_max = 0x7F;     // mostly leading zeros
constexpr int default_rounds = 101;
constexpr int warm_up_rounds = 3;

// ---- the references --------------------------------------------------------

template <typename T>
void to_chars_decimal(T value, char* out) {
    *std::to_chars(out, out + text_room, value).ptr = 0;
}

// std::to_chars gives no fill, so the text is laid over a row of zeros of the
// toolkit's fixed width, its length known beforehand from the value's bit
// width. Its letters stay lower case, which spares it work.
template <typename T>
void to_chars_hex(T value, char* out) {
    constexpr int width = 2 * sizeof(T);
    const int length = std::max(1, (static_cast<int>(std::bit_width(value)) + bits_per_digit - 1) / bits_per_digit);
    std::memset(out, '0', width);
    std::to_chars(out + width - length, out + width, value, hex_radix);
    out[width] = 0;
}

void bitset_binary(std::uint8_t value, char* out) {
    const std::string text = std::bitset<bits_per_byte>(value).to_string();
    std::memcpy(out, text.c_str(), text.size() + 1);
}

template <typename T>
void nul_only(T, char* out) {
    out[0] = 0;
}

// std::from_chars takes neither blanks nor a plus sign, so its caller skips
// them first, as cvt_parse_int does itself; it is handed the text's end,
// which cvt_parse_int has to find, and that favours it.
struct ParseText {
    std::string text;
};

constexpr bool skipped_before_number(char c) { return c == ' ' || c == '\t' || c == '+'; }

std::int32_t toolkit_parse(const ParseText& entry) { return cvt_parse_int(entry.text.c_str()); }

std::int32_t from_chars_parse(const ParseText& entry) {
    const char* text = entry.text.data();
    const char* const end = text + entry.text.size();
    while (text != end && skipped_before_number(*text)) ++text;
    std::int32_t value = 0;
    std::from_chars(text, end, value);
    return value;
}

std::int32_t strtol_parse(const ParseText& entry) {
    return static_cast<std::int32_t>(std::strtol(entry.text.c_str(), nullptr, decimal_radix));
}

std::int32_t zero_only(const ParseText&) { return 0; }

// ---- one pass over a set, through a pointer the compiler cannot follow -----

template <typename T>
using Converter = void (*)(T, char*);
using Parser = std::int32_t (*)(const ParseText&);

// Neither side can be inlined into the loop (under link-time optimisation
// the toolkit's routine would be, as readily as a header function), and both
// sides run the same loop, so where the link puts it favours neither.
template <typename T>
[[gnu::noipa]] void convert_all(Converter<T> convert, const std::vector<T>& values, char* out) {
    for (const T value : values) {
        convert(value, out);
        asm volatile("" : : "r"(out) : "memory");
    }
}

[[gnu::noipa]] void parse_all(Parser parse, const std::vector<ParseText>& texts) {
    for (const ParseText& entry : texts) {
        std::int32_t value = parse(entry);
        asm volatile("" : "+r"(value));
    }
}

double seconds_of(const std::function<void()>& pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// ---- rows ------------------------------------------------------------------

struct Row {
    std::string measure;
    std::string toolkit;
    std::string reference;
    std::function<bool()> same;   // every input gives both sides' result alike
    std::function<void()> toolkit_pass;
    std::function<void()> reference_pass;
    std::function<void()> floor_pass;
};

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

template <typename T>
std::string text_of(Converter<T> convert, T value) {
    char out[text_room];
    convert(value, out);
    return out;
}

// Hexadecimal texts are compared ignoring letter case.
template <typename T>
bool same_texts(Converter<T> toolkit, Converter<T> reference, const std::vector<T>& values) {
    return std::all_of(values.begin(), values.end(), [&](T value) {
        return upper(text_of(toolkit, value)) == upper(text_of(reference, value));
    });
}

struct ValueSet {
    const char* name;
    std::int64_t low;
    std::int64_t high;
};

template <typename T>
void add_converter_rows(std::vector<Row>& rows, const char* measure, const char* toolkit_name, Converter<T> toolkit,
                        const char* reference_name, Converter<T> reference, const std::vector<ValueSet>& sets) {
    static char out[text_room];
    for (const ValueSet& set : sets) {
        const auto values = std::make_shared<std::vector<T>>(uniform_values<T>(set.low, set.high));
        rows.push_back({std::string(measure) + "/" + set.name, toolkit_name, reference_name,
                        [=] { return same_texts(toolkit, reference, *values); },
                        [=] { convert_all(toolkit, *values, out); },
                        [=] { convert_all(reference, *values, out); },
                        [=] { convert_all<T>(nul_only<T>, *values, out); }});
    }
}

// Small: one or two digits; large: as many digits as the width holds;
// negative: the whole negative half; random: the whole range.
template <typename T>
std::vector<ValueSet> decimal_sets() {
    using limits = std::numeric_limits<T>;
    std::int64_t longest = 1;
    while (longest * decimal_radix <= limits::max()) longest *= decimal_radix;
    return {{"small", 0, small_decimal_max},
            {"large", longest, limits::max()},
            {"negative", limits::min(), -1},
            {"random", limits::min(), limits::max()}};
}

template <typename T>
std::vector<ValueSet> hex_sets() {
    using limits = std::numeric_limits<T>;
    return {{"small", 0, small_hex_max}, {"large", limits::max() / 2 + 1, limits::max()}, {"random", 0, limits::max()}};
}

// Ten-digit values with the sign drawn for each, so neither the sign nor the
// length follows a pattern a branch predictor could learn.
std::vector<std::string> random_ten_digit_texts() {
    constexpr std::int64_t smallest_ten_digits = 1'000'000'000;
    std::vector<std::string> texts;
    texts.reserve(set_size);
    for (const std::int64_t value : uniform_values<std::int64_t>(-2'147'483'648, 2'147'483'647)) {
        const std::int64_t magnitude = value < 0 ? -value : value;
        const std::int64_t ten_digits = smallest_ten_digits + magnitude % (2'147'483'648 - smallest_ten_digits);
        texts.push_back(std::to_string(value < 0 ? -ten_digits : ten_digits));
    }
    return texts;
}

struct TextSet {
    const char* name;
    std::vector<std::string> texts;
};

// Each set cycled to `set_size` entries, so every parser walks the same
// sequence.
std::vector<ParseText> cycled(const TextSet& set) {
    std::vector<ParseText> texts(set_size);
    for (std::size_t i = 0; i < set_size; ++i) texts[i].text = set.texts[i % set.texts.size()];
    return texts;
}

void add_parse_rows(std::vector<Row>& rows) {
    const std::vector<TextSet> sets{
        {"short", {"0", "7", "42", "-5", "99", "-13", "100", "8"}},
        {"10-digit", {"2147483647", "-2147483648", "1234567890", "-1000000001", "1999999999"}},
        {"blanks-signs", {"  17", "\t-12", "   +305", " \t +42", "+7", "    -2147483647"}},
        {"random-10-digit", random_ten_digit_texts()},
    };
    const std::pair<const char*, Parser> references[] = {{"std::from_chars", from_chars_parse}, {"strtol", strtol_parse}};
    for (const TextSet& set : sets) {
        const auto texts = std::make_shared<std::vector<ParseText>>(cycled(set));
        for (const auto& [name, reference] : references) {
            rows.push_back({std::string("parse_int/") + set.name, "cvt_parse_int", name,
                            [=, reference = reference] {
                                return std::all_of(texts->begin(), texts->end(), [&](const ParseText& entry) {
                                    return toolkit_parse(entry) == reference(entry);
                                });
                            },
                            [=] { parse_all(toolkit_parse, *texts); },
                            [=, reference = reference] { parse_all(reference, *texts); },
                            [=] { parse_all(zero_only, *texts); }});
        }
    }
}

std::vector<Row> all_rows() {
    std::vector<Row> rows;
    add_converter_rows<std::int8_t>(rows, "dec8", "cvt_dec8", cvt_dec8, "std::to_chars", to_chars_decimal,
                                    decimal_sets<std::int8_t>());
    add_converter_rows<std::int16_t>(rows, "dec16", "cvt_dec16", cvt_dec16, "std::to_chars", to_chars_decimal,
                                     decimal_sets<std::int16_t>());
    add_converter_rows<std::int32_t>(rows, "dec32", "cvt_dec32", cvt_dec32, "std::to_chars", to_chars_decimal,
                                     decimal_sets<std::int32_t>());
    add_converter_rows<std::uint8_t>(rows, "hex8", "cvt_hex8", cvt_hex8, "std::to_chars", to_chars_hex,
                                     hex_sets<std::uint8_t>());
    add_converter_rows<std::uint16_t>(rows, "hex16", "cvt_hex16", cvt_hex16, "std::to_chars", to_chars_hex,
                                      hex_sets<std::uint16_t>());
    add_converter_rows<std::uint32_t>(rows, "hex32", "cvt_hex32", cvt_hex32, "std::to_chars", to_chars_hex,
                                      hex_sets<std::uint32_t>());
    add_converter_rows<std::uint8_t>(rows, "bin8", "cvt_bin8", cvt_bin8, "std::bitset", bitset_binary,
                                     {{"random", 0, 0xFF}});
    add_parse_rows(rows);
    return rows;
}

// ---- measuring -------------------------------------------------------------

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

double ns_per_call(double seconds) { return seconds * 1e9 / static_cast<double>(set_size); }

void measure(const Row& row, int rounds) {
    if (!row.same()) {
        std::printf("| %s | %s | | %s | | | | differs: not timed |\n", row.measure.c_str(), row.toolkit.c_str(),
                    row.reference.c_str());
        return;
    }
    std::vector<double> toolkit, reference, floor, ratios;
    for (int round = -warm_up_rounds; round < rounds; ++round) {
        double t = 0;
        double r = 0;
        if (round % 2 == 0) {
            t = seconds_of(row.toolkit_pass);
            r = seconds_of(row.reference_pass);
        } else {
            r = seconds_of(row.reference_pass);
            t = seconds_of(row.toolkit_pass);
        }
        const double f = seconds_of(row.floor_pass);
        if (round < 0) continue;
        toolkit.push_back(ns_per_call(t));
        reference.push_back(ns_per_call(r));
        floor.push_back(ns_per_call(f));
        ratios.push_back(t / r);
    }
    std::printf("| %s | %s | %.2f ns | %s | %.2f ns | %.2f ns | %.2f | %.2f-%.2f |\n", row.measure.c_str(),
                row.toolkit.c_str(), quantile(toolkit, 0.5), row.reference.c_str(), quantile(reference, 0.5),
                quantile(floor, 0.5), quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75));
    std::fflush(stdout);
}

}  // namespace
}  // namespace rmkit::bench

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : rmkit::bench::default_rounds;
    const std::string filter = argc > 2 ? argv[2] : "";
    std::printf("| Measure | Toolkit | Median | Reference | Median | The call alone | Ratio (median of %d rounds) | "
                "Quartiles of the ratios |\n|---|---|---|---|---|---|---|---|\n",
                rounds);
    for (const auto& row : rmkit::bench::all_rows()) {
        if (row.measure.find(filter) != std::string::npos) rmkit::bench::measure(row, rounds);
    }
    return 0;
}
