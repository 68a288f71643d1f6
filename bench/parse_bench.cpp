// Decimal parsing: cvt_parse_int beside std::from_chars and strtol on the
// same texts, each given the whole text. std::from_chars takes neither
// blanks nor a plus sign, so its caller skips them first, as cvt_parse_int
// does itself, inside the timed call; it is handed the text's end, which
// cvt_parse_int has to find, and that favours it.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "registry.h"
#include "values.h"
#include <rmkit/convert/parse.h>

namespace rmkit::bench {

namespace {
constexpr int decimal_radix = 10;

struct ParseText {
    std::string text;
};

// Each text read by all three gives the same value; the sets are cycled to
// `set_size` entries so every parser walks the same sequence.
struct TextSet {
    const char* name;
    std::vector<std::string> texts;
};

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

const std::vector<TextSet>& text_sets() {
    static const std::vector<TextSet> sets{
        {"short", {"0", "7", "42", "-5", "99", "-13", "100", "8"}},
        {"10-digit", {"2147483647", "-2147483648", "1234567890", "-1000000001", "1999999999"}},
        {"blanks-signs", {"  17", "\t-12", "   +305", " \t +42", "+7", "    -2147483647"}},
        {"random-10-digit", random_ten_digit_texts()},
    };
    return sets;
}

std::vector<ParseText> cycled(const TextSet& set) {
    std::vector<ParseText> texts(set_size);
    for (std::size_t i = 0; i < set_size; ++i) {
        ParseText& entry = texts[i];
        entry.text = set.texts[i % set.texts.size()];
    }
    return texts;
}

std::int32_t toolkit_parse(const ParseText& entry) { return cvt_parse_int(entry.text.c_str()); }

constexpr bool skipped_before_number(char c) { return c == ' ' || c == '\t' || c == '+'; }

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

using Parser = std::int32_t (*)(const ParseText&);

// One parse per iteration, stepping through the set.
template <typename Parse>
void time_parses(benchmark::State& state, Parse parse, const std::vector<ParseText>* texts) {
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parse((*texts)[index]));
        index = next_index(index);
    }
    state.SetItemsProcessed(state.iterations());
}

// Through a pointer the compiler cannot follow, as the converters are timed:
// cvt_parse_int and every reference run from the same loop and get the same
// call, and neither can be inlined into it.
[[gnu::noipa]] void run_timed(benchmark::State& state, Parser parse, const std::vector<ParseText>* texts) {
    time_parses(state, parse, texts);
}

// A parser whose value differs from the toolkit's on any text is reported,
// not timed.
template <Parser Parse>
bool same_values(benchmark::State& state, const std::vector<ParseText>* texts) {
    for (const ParseText& entry : *texts) {
        if (Parse(entry) != toolkit_parse(entry)) {
            state.SkipWithError("value differs from the toolkit's");
            return false;
        }
    }
    return true;
}

template <Parser Parse>
void run_parser(benchmark::State& state, const std::vector<ParseText>* texts) {
    if (same_values<Parse>(state, texts)) run_timed(state, Parse, texts);
}

// std::from_chars also timed inlined into a loop of its own, as a caller
// that includes its header gets it.
template <Parser Parse>
void run_inlined(benchmark::State& state, const std::vector<ParseText>* texts) {
    if (same_values<Parse>(state, texts)) time_parses(state, Parse, texts);
}
}  // namespace

void register_parse_benchmarks() {
    static std::vector<std::vector<ParseText>> kept;
    kept.reserve(text_sets().size());   // the registered pointers must stay put
    for (const TextSet& set : text_sets()) {
        const auto* texts = &kept.emplace_back(cycled(set));
        const std::string base = std::string("parse_int/") + set.name + ":";
        benchmark::RegisterBenchmark((base + "cvt_parse_int").c_str(),
                                     run_parser<toolkit_parse>, texts);
        benchmark::RegisterBenchmark((base + "std::from_chars").c_str(),
                                     run_parser<from_chars_parse>, texts);
        benchmark::RegisterBenchmark((base + "std::from_chars inlined").c_str(),
                                     run_inlined<from_chars_parse>, texts);
        benchmark::RegisterBenchmark((base + "strtol").c_str(), run_parser<strtol_parse>, texts);
    }
}

}  // namespace rmkit::bench
