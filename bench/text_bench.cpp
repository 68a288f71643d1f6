// Decimal, hexadecimal and binary text: the toolkit's converters beside
// std::to_chars and std::bitset, on the same values, each producing the same
// NUL-ended text in a caller's buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <bitset>
#include <cctype>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "registry.h"
#include "values.h"
#include <rmkit/convert/binary.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/diag/hex.h>

namespace rmkit::bench {

namespace {
constexpr std::size_t text_room = 16;   // the longest text, "-2147483648", and NUL
constexpr int hex_radix = 16;
constexpr int bits_per_digit = 4;   // of a hexadecimal digit
constexpr std::size_t bits_per_byte = 8;
constexpr int decimal_radix = 10;
constexpr std::int64_t small_decimal_max = 99;   // at most two digits
constexpr std::int64_t small_hex_max = 0x7F;     // mostly leading zeros

template <typename T>
using Converter = void (*)(T, char*);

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
std::string text_of(Converter<T> convert, T value) {
    char out[text_room];
    convert(value, out);
    return out;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool same_letters(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// One conversion per iteration, stepping through the set.
template <typename T, typename Convert>
void time_conversions(benchmark::State& state, Convert convert, const std::vector<T>* values) {
    char out[text_room];
    std::size_t index = 0;
    for (auto _ : state) {
        convert((*values)[index], out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        index = next_index(index);
    }
    state.SetItemsProcessed(state.iterations());
}

// Through a pointer the compiler cannot follow: the toolkit's routine, each
// reference and the bare call all run from the same loop of each value type
// and get the same call. Neither side can be inlined into it (under
// link-time optimisation the toolkit's routine would be, as readily as a
// header function), and where the link happens to put a loop of its own
// cannot favour either side.
template <typename T>
[[gnu::noipa]] void run_timed(benchmark::State& state, Converter<T> convert, const std::vector<T>* values) {
    time_conversions(state, convert, values);
}

// A reference whose text differs from the toolkit's on any value is
// reported, not timed.
template <typename T, Converter<T> Convert>
bool same_texts(benchmark::State& state, Converter<T> toolkit, const std::vector<T>* values) {
    for (T value : *values) {
        if (!same_letters(text_of(Convert, value), text_of(toolkit, value))) {
            state.SkipWithError("text differs from the toolkit's");
            return false;
        }
    }
    return true;
}

template <typename T, Converter<T> Convert>
void run_converter(benchmark::State& state, Converter<T> toolkit, const std::vector<T>* values) {
    if (same_texts<T, Convert>(state, toolkit, values)) run_timed<T>(state, Convert, values);
}

// A reference also timed inlined into a loop of its own, as a caller that
// includes its header gets it.
template <typename T, Converter<T> Reference>
void run_inlined(benchmark::State& state, Converter<T> toolkit, const std::vector<T>* values) {
    if (same_texts<T, Reference>(state, toolkit, values)) time_conversions(state, Reference, values);
}

// The floor under every routine of a row: the same call, storing only a NUL.
template <typename T>
void nul_only(T, char* out) {
    out[0] = 0;
}

struct ValueSet {
    const char* name;
    std::int64_t low;
    std::int64_t high;
};

template <typename T, Converter<T> Toolkit, Converter<T> Reference>
void register_pair(const char* measure, const char* toolkit, const std::string& reference,
                   std::vector<ValueSet> sets, bool with_call_alone = false) {
    for (const ValueSet& set : sets) {
        // Registered benchmarks outlive this function; a deque keeps the
        // sets where they are as more are added.
        static std::deque<std::vector<T>> kept;
        const auto* values = &kept.emplace_back(uniform_values<T>(set.low, set.high));
        const std::string base = std::string(measure) + "/" + set.name + ":";
        benchmark::RegisterBenchmark((base + toolkit).c_str(), run_converter<T, Toolkit>, Toolkit, values);
        benchmark::RegisterBenchmark((base + reference).c_str(), run_converter<T, Reference>, Toolkit, values);
        benchmark::RegisterBenchmark((base + reference + " inlined").c_str(), run_inlined<T, Reference>, Toolkit,
                                     values);
        if (with_call_alone) {
            benchmark::RegisterBenchmark((base + "the call alone").c_str(), run_timed<T>, nul_only<T>, values);
        }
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
    return {{"small", 0, small_hex_max},
            {"large", limits::max() / 2 + 1, limits::max()},
            {"random", 0, limits::max()}};
}
}  // namespace

void register_text_benchmarks() {
    constexpr bool with_call_alone = true;
    register_pair<std::int8_t, cvt_dec8, to_chars_decimal>("dec8", "cvt_dec8", "std::to_chars",
                                                           decimal_sets<std::int8_t>(), with_call_alone);
    register_pair<std::int16_t, cvt_dec16, to_chars_decimal>(
        "dec16", "cvt_dec16", "std::to_chars", decimal_sets<std::int16_t>(), with_call_alone);
    register_pair<std::int32_t, cvt_dec32, to_chars_decimal>(
        "dec32", "cvt_dec32", "std::to_chars", decimal_sets<std::int32_t>(), with_call_alone);
    register_pair<std::uint8_t, cvt_hex8, to_chars_hex>("hex8", "cvt_hex8", "std::to_chars",
                                                        hex_sets<std::uint8_t>());
    register_pair<std::uint16_t, cvt_hex16, to_chars_hex>("hex16", "cvt_hex16", "std::to_chars",
                                                          hex_sets<std::uint16_t>());
    register_pair<std::uint32_t, cvt_hex32, to_chars_hex>("hex32", "cvt_hex32", "std::to_chars",
                                                          hex_sets<std::uint32_t>());
    register_pair<std::uint8_t, cvt_bin8, bitset_binary>("bin8", "cvt_bin8", "std::bitset",
                                                         {{"random", 0, 0xFF}});
}

}  // namespace rmkit::bench
