// Compares the toolkit's converters and memory dump with those of an earlier
// revision: every byte of every text, and every platform call of the dump in
// order. Run through bench/same-output; prints each difference and exits
// non-zero when there is one.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <rmkit/platform/hosted/data_segment.h>

#include "side.h"

namespace {
constexpr std::uint64_t wide_stride = 997;   // a prime: samples of 32-bit values hit every digit pattern
constexpr std::uint32_t decimal_radix = 10;
constexpr std::uint32_t near_edge = 3;       // values this close to each power of ten are all tried

constexpr std::size_t shown_differences = 10;
constexpr std::size_t shown_context = 40;   // bytes of each side shown from the first difference

int differences = 0;

std::string from_difference(const std::string& text, std::size_t at) {
    std::string shown;
    for (char c : text.substr(at, shown_context)) shown += c >= ' ' && c <= '~' ? c : '.';
    return shown;
}

template <typename T>
void expect_same(const char* what, T value, const std::string& now, const std::string& before) {
    if (now == before) return;
    if (++differences > static_cast<int>(shown_differences)) return;
    std::size_t at = 0;
    while (at < now.size() && at < before.size() && now[at] == before[at]) ++at;
    std::printf("%s(%lld), from byte %zu: \"%s\" was \"%s\"\n", what, static_cast<long long>(value), at,
                from_difference(now, at).c_str(), from_difference(before, at).c_str());
}

template <typename T>
void compare_all(const char* what, std::string (*now)(T), std::string (*before)(T)) {
    using limits = std::numeric_limits<T>;
    for (std::int64_t v = limits::min(); v <= limits::max(); ++v) {
        expect_same(what, v, now(static_cast<T>(v)), before(static_cast<T>(v)));
    }
}

// A stride through the 32-bit range, then the values around each power of
// ten and both ends, where digit counts change.
std::vector<std::uint32_t> wide_values() {
    std::vector<std::uint32_t> values;
    for (std::uint64_t v = 0; v <= std::numeric_limits<std::uint32_t>::max(); v += wide_stride) {
        values.push_back(static_cast<std::uint32_t>(v));
    }
    for (std::uint64_t power = 1; power <= std::numeric_limits<std::uint32_t>::max(); power *= decimal_radix) {
        for (std::uint64_t v = power - (power > near_edge ? near_edge : power); v <= power + near_edge; ++v) {
            values.push_back(static_cast<std::uint32_t>(v));
            values.push_back(static_cast<std::uint32_t>(0u - v));
        }
    }
    for (std::uint32_t end : {0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu}) values.push_back(end);
    return values;
}

// Number texts in every accepted and rejected form around the digits.
std::vector<std::string> parse_texts(const std::vector<std::uint32_t>& numbers) {
    const std::vector<std::string> prefixes{"", " ", "\t", "+", "-", "  + +", "\t-", "+-", "-+", "--",
                                            "- ", "\r", "\n", "0", "00"};
    const std::vector<std::string> suffixes{"", "abc", " 2", "9", "99999", "\r\n"};
    std::vector<std::string> texts{"", "-", "+", " ", "99999999999", "4294967296", "-2147483649"};
    for (std::size_t i = 0; i < numbers.size(); i += numbers.size() / 4096 + 1) {
        for (const std::string& prefix : prefixes) {
            for (const std::string& suffix : suffixes) texts.push_back(prefix + std::to_string(numbers[i]) + suffix);
        }
    }
    return texts;
}

struct DumpCase {
    std::uint16_t segment;
    std::uint16_t offset;
    std::uint16_t lines;
};
}  // namespace

int main() {
    compare_all<std::int8_t>("cvt_dec8", current::dec8, earlier::dec8);
    compare_all<std::int16_t>("cvt_dec16", current::dec16, earlier::dec16);
    compare_all<std::uint8_t>("cvt_bin8", current::bin8, earlier::bin8);
    compare_all<std::uint8_t>("cvt_hex8", current::hex8, earlier::hex8);
    compare_all<std::uint16_t>("cvt_hex16", current::hex16, earlier::hex16);
    const std::vector<std::uint32_t> wide = wide_values();
    for (std::uint32_t v : wide) {
        expect_same("cvt_dec32", v, current::dec32(static_cast<std::int32_t>(v)),
                    earlier::dec32(static_cast<std::int32_t>(v)));
        expect_same("cvt_hex32", v, current::hex32(v), earlier::hex32(v));
    }
    const std::vector<std::string> texts = parse_texts(wide);
    for (const std::string& text : texts) {
        expect_same("cvt_parse_int", 0, std::to_string(current::parse_int(text.c_str())) + " of " + text,
                    std::to_string(earlier::parse_int(text.c_str())) + " of " + text);
    }
    const std::uint16_t data = rmkit::hosted::default_data_segment;
    const DumpCase dumps[] = {{data, 0x0000, 117}, {data, 0x0080, 1},    {0x5000, 0x1230, 3},
                              {0x5000, 0xFFF0, 2}, {0xB800, 0xFFF8, 40}, {0x0000, 0x0000, 0},
                              {0xFFFF, 0x0007, 4096}};
    for (const DumpCase& d : dumps) {
        expect_same("dbg_dump lines", d.lines, current::dump(data, d.segment, d.offset, d.lines),
                    earlier::dump(data, d.segment, d.offset, d.lines));
    }
    std::printf("%s: %zu wide values, %zu texts, %zu dumps\n", differences ? "DIFFERENT" : "same output",
                wide.size(), texts.size(), std::size(dumps));
    return differences ? 1 : 0;
}
