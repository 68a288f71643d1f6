// Standard input line by line through a reader the caller keeps: lines of a
// redirected file, which a read takes many at a time, and of the console.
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

// Reads lines until the end of input has been given twice.
std::vector<Got> read_all(uint16_t size) {
    TextLineReader reader{};
    std::vector<Got> lines;
    std::string storage(size + 1u, '#');   // one byte more, to see it is never written
    for (int ends = 0; ends < 2;) {
        const TextLine got = con_read_text_line(reader, storage.data(), size);
        EXPECT_EQ(storage.back(), '#') << "written past the size";
        if (size > 0) {
            EXPECT_EQ(storage[got.length], '\0');
        }
        lines.push_back({storage.substr(0, got.length), got.end});
        if (got.end == done) ++ends;
    }
    return lines;
}

struct FileCase {
    const char* name;
    std::string file;
    uint16_t size;
    std::vector<Got> lines;   // the two ends of input after them are left out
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
};

class TextLinesFile : public SimTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(TextLinesFile, EachLineOnceThenTheEnd) {
    pc.redirected_input(GetParam().file);
    std::vector<Got> expected = GetParam().lines;
    expected.push_back({"", done});
    expected.push_back({"", done});
    EXPECT_EQ(read_all(GetParam().size), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, TextLinesFile, ::testing::ValuesIn(file_cases),
                         rmkit::testing::case_name);

using TextLinesConsole = SimTest;

TEST_F(TextLinesConsole, TypedLinesOneAtATime) {
    pc.console_input("first");
    pc.console_input("second");
    TextLineReader reader{};
    char storage[16];
    EXPECT_EQ(con_read_text_line(reader, storage, sizeof storage).length, 5);
    EXPECT_STREQ(storage, "first");
    EXPECT_EQ(calls_of(Op::handle_read).size(), 1u) << "the typed line's CR LF ends it";
    EXPECT_EQ(con_read_text_line(reader, storage, sizeof storage).end, line);
    EXPECT_STREQ(storage, "second");
}

}  // namespace
}  // namespace rmkit::sim::testing
