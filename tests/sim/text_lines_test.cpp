// Standard input line by line through a reader the caller keeps: lines of a
// redirected file, which a read takes many at a time, and of the console.
#include <algorithm>
#include <string>
#include <vector>

#include <rmkit/console/text_lines.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

// One line as the routine gives it: the text and how it ended.
struct Got {
    std::string text;
    TextLineEnd end;
    bool operator==(const Got&) const = default;
};
void PrintTo(const Got& got, std::ostream* out) {
    *out << '"' << got.text << "\" " << static_cast<int>(got.end);
}

constexpr TextLineEnd line = TextLineEnd::line;
constexpr TextLineEnd cut = TextLineEnd::cut;
constexpr TextLineEnd done = TextLineEnd::end_of_input;
constexpr TextLineEnd failed = TextLineEnd::read_error;

// A console line and its CR LF, as a reader of typed lines holds.
constexpr uint16_t console_reader = 128;

// Reads lines until the end of input, or the error, has been given twice,
// through a reader of `held` bytes whose neighbours show any write past it.
std::vector<Got> read_all(uint16_t size, uint16_t held = console_reader) {
    std::string reader_storage(held + 1u, '#');
    TextLineReader reader{reader_storage.data(), held};
    std::vector<Got> lines;
    std::string storage(size + 1u, '#');   // one byte more, to see it is never written
    for (int ends = 0; ends < 2;) {
        const TextLine got = con_read_text_line(reader, storage.data(), size);
        EXPECT_EQ(storage.back(), '#') << "written past the size";
        EXPECT_EQ(reader_storage.back(), '#') << "written past the reader";
        if (size > 0) {
            EXPECT_EQ(storage[got.length], '\0');
        }
        lines.push_back({storage.substr(0, got.length), got.end});
        if (got.end == done || got.end == failed) ++ends;
    }
    return lines;
}

struct FileCase {
    const char* name;
    std::string file;
    uint16_t size;
    std::vector<Got> lines;   // the two ends of input after them are left out
    uint16_t held = console_reader;
};

const std::string long_line(300, 'x');   // more than a reader holds

const FileCase file_cases[] = {
    {"cr_lf_lines", "one\r\ntwo\r\n", 16, {{"one", line}, {"two", line}}},
    {"lf_lines", "one\ntwo\n", 16, {{"one", line}, {"two", line}}},
    {"last_line_without_its_end", "one\r\ntwo", 16, {{"one", line}, {"two", line}}},
    {"empty_lines", "\r\n\n\r\n", 16, {{"", line}, {"", line}, {"", line}}},
    {"lone_cr_stays_in_the_line", "a\rb\r\n", 16, {{"a\rb", line}}},
    {"cr_at_the_very_end", "a\r", 16, {{"a\r", line}}},
    {"cut_to_the_size", "abcdef\r\nnext\r\n", 4, {{"abc", cut}, {"nex", cut}}},
    {"exactly_the_size", "abc\r\n", 4, {{"abc", line}}},
    {"line_longer_than_the_reader", long_line + "\r\nafter\r\n", 16,
     {{long_line.substr(0, 15), cut}, {"after", line}}},
    {"many_lines_past_the_reader", std::string(100, 'a') + "\n" + std::string(100, 'b') + "\r\nc",
     128, {{std::string(100, 'a'), line}, {std::string(100, 'b'), line}, {"c", line}}},
    {"cr_lf_split_across_reads", std::string(127, 'y') + "\r\nz", 200,
     {{std::string(127, 'y'), line}, {"z", line}}},
    {"size_zero_stores_nothing", "ab\r\n", 0, {{"", cut}}},
    {"empty_file", "", 16, {}},
    // The smallest reader holds a CR and the byte after it.
    {"smallest_reader_cr_lf", "ab\r\ncd\r\n", 16, {{"ab", line}, {"cd", line}}, 2},
    {"smallest_reader_lone_cr", "a\rb\rc\n", 16, {{"a\rb\rc", line}}, 2},
    {"smallest_reader_cut", "abcdef\r\ng", 3, {{"ab", cut}, {"g", line}}, 2},
    {"odd_reader_cr_lf_on_the_edge", "abcd\r\nef\r\n", 16, {{"abcd", line}, {"ef", line}}, 5},
};

class TextLinesFile : public SimTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TextLinesFile, EachLineOnceThenTheEnd) {
    pc.redirected_input(GetParam().file);
    std::vector<Got> expected = GetParam().lines;
    expected.push_back({"", done});
    expected.push_back({"", done});
    EXPECT_EQ(read_all(GetParam().size, GetParam().held), expected);
}

// Standard input that fails once its bytes are read: a line begun before
// the failure is given as a line, then the failure on every call, with
// DOS's code, and no read is made after it.
struct FailureCase {
    const char* name;
    std::string file;
    std::vector<Got> lines;   // the two failures after them are left out
};

const FailureCase failure_cases[] = {
    {"at_once", "", {}},
    {"after_whole_lines", "one\r\ntwo\n", {{"one", line}, {"two", line}}},
    {"inside_a_line", "one\r\ntw", {{"one", line}, {"tw", line}}},
    {"after_a_cr", "one\r", {{"one\r", line}}},
};

class TextLinesFailure : public SimTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TextLinesFailure, TheErrorAfterTheLinesBeforeIt) {
    pc.redirected_input(GetParam().file);
    pc.input_fails(dos_error_access_denied);
    std::string held(console_reader, '\0');
    TextLineReader reader{held.data(), console_reader};
    std::vector<Got> got;
    char storage[16];
    for (size_t call = 0; call < GetParam().lines.size() + 2; ++call) {
        const TextLine line = con_read_text_line(reader, storage, sizeof storage);
        got.push_back({std::string(storage, line.length), line.end});
    }
    std::vector<Got> expected = GetParam().lines;
    expected.push_back({"", failed});
    expected.push_back({"", failed});
    EXPECT_EQ(got, expected);
    EXPECT_EQ(reader.error, dos_error_access_denied);
    const std::vector<Call> reads = calls_of(Op::handle_read);
    ASSERT_FALSE(reads.empty());
    EXPECT_TRUE(reads.back().failed);
    EXPECT_EQ(reads.back().result, dos_error_access_denied);
    EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const Call& read) { return read.failed; }),
              1)
        << "read again after the failure";
}

INSTANTIATE_TEST_SUITE_P(Files, TextLinesFailure, ::testing::ValuesIn(failure_cases),
                         rmkit::testing::case_name);

INSTANTIATE_TEST_SUITE_P(Files, TextLinesFile, ::testing::ValuesIn(file_cases),
                         rmkit::testing::case_name);

using TextLinesConsole = SimTest;

TEST_F(TextLinesConsole, TypedLinesOneAtATime) {
    pc.console_input("first");
    pc.console_input("second");
    char held[console_reader];
    TextLineReader reader{held, sizeof held};
    char storage[16];
    EXPECT_EQ(con_read_text_line(reader, storage, sizeof storage).length, 5);
    EXPECT_STREQ(storage, "first");
    EXPECT_EQ(calls_of(Op::handle_read).size(), 1u) << "the typed line's CR LF ends it";
    EXPECT_EQ(con_read_text_line(reader, storage, sizeof storage).end, line);
    EXPECT_STREQ(storage, "second");
}

}  // namespace
}  // namespace rmkit::sim::testing
