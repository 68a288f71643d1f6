// The command line, its words and the exit routine on the simulated PC.
#include <stdexcept>
#include <string>
#include <vector>

#include <rmkit/console/command_line.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

// These tests cover copying the command tail into a bounded buffer, splitting a text into words in
// place, and ending the run with a status. SimPc records the platform calls a routine makes, so a
// test can check the calls as well as the result. Buffers carry this guard byte beyond the part a
// routine may write, and any change to it reveals an overrun.
constexpr char guard = '\xEE';

// The tail is given without its closing CR, which SimPc adds itself.
SimConfig with_tail(std::string tail) {
    SimConfig config;
    config.command_line = std::move(tail);
    return config;
}

struct LineCase {
    const char* name;
    std::string tail;
    uint16_t size;
    std::string stored;   // the storage's `size` bytes after the call
};

// Must be defined before line_cases, which copies it during initialization; objects in one file
// are initialized in order of definition.
const std::string longest(command_tail_max, 'w');

// Strings holding a NUL are built with an explicit length, since a plain literal would end at the
// first one. A cut text still gets its NUL: " a b" in 4 bytes keeps three characters. The
// longest_line row needs con_command_line_max to equal command_tail_max, because `stored` must be
// exactly `size` bytes long.
const LineCase line_cases[] = {
    {"empty", "", 4, std::string("\0", 1) + std::string(3, guard)},
    {"fits_with_its_nul", " a b", 5, std::string(" a b\0", 5)},
    {"one_byte_short_is_cut", " a b", 4, std::string(" a \0", 4)},
    {"room_for_the_nul_only", " a b", 1, std::string("\0", 1)},
    {"no_room_stores_nothing", " a b", 0, ""},
    {"longest_line", longest, con_command_line_max + 1, longest + '\0'},
    {"control_bytes_kept", " \t\x1A\xFF", 8,
     std::string(" \t\x1A\xFF\0", 5) + std::string(3, guard)},
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, StoresTheTailAsTextWithinSize) {
    const LineCase& c = GetParam();
    SimPc pc{with_tail(c.tail)};
    platform_install(pc);
    std::string storage(c.size + 4u, guard);
    // The result is the full tail length even when the text was cut, so a result of `size` or more
    // tells the caller of a cut: " a b" returns 4 for sizes 5, 4, 1 and 0.
    EXPECT_EQ(con_command_line(storage.data(), c.size), c.tail.size());
    EXPECT_EQ(storage.substr(0, c.size), c.stored);
    EXPECT_EQ(storage.substr(c.size), std::string(4, guard)) << "written past size";
    // One read of the tail, nothing else.
    ASSERT_EQ(pc.calls().size(), 1u);
    EXPECT_EQ(pc.calls()[0].op, Op::command_tail);
    EXPECT_EQ(pc.calls()[0].result, c.tail.size());
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(line_cases),
                         rmkit::testing::case_name);

TEST(SimCommandTail, IsTheConfiguredBytesAndACrAsInThePsp) {
    SimPc pc{with_tail(" /x y")};
    const CommandTail tail = pc.command_tail();
    // The length leaves out the CR, which sits at bytes[5].
    EXPECT_EQ(tail.length, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail.bytes), 6), " /x y\r");
}

TEST(SimCommandTail, LongerThanDosPassesIsRefused) {
    EXPECT_NO_THROW(SimPc{with_tail(longest)});
    EXPECT_THROW(SimPc{with_tail(longest + 'w')}, std::invalid_argument);
}

struct SplitCase {
    const char* name;
    std::string text;
    uint16_t max_words;
    // Counts the words found, not those stored, so it may exceed max_words.
    uint16_t count;
    std::vector<std::string> words;   // the stored ones
    std::string text_after;           // the text's bytes and its NUL after the split
};

// Only the separator right after a stored word becomes a NUL; the others stay. In "\t a \t\tb  "
// the blank after a and the first blank after b are replaced, while the two tabs and the last
// blank remain. Words beyond max_words are counted but not terminated, so " a b c d" with room for
// two keeps "c d" whole.
const SplitCase split_cases[] = {
    {"empty", "", 4, 0, {}, std::string("\0", 1)},
    {"separators_only", " \t \t", 4, 0, {}, std::string(" \t \t\0", 5)},
    {"dos_tail", " one two", 4, 2, {"one", "two"}, std::string(" one\0two\0", 9)},
    {"blank_and_tab_runs", "\t a \t\tb  ", 4, 2, {"a", "b"}, std::string("\t a\0\t\tb\0 \0", 10)},
    {"quotes_are_characters", " \"a b\" c", 4, 3, {"\"a", "b\"", "c"},
     std::string(" \"a\0b\"\0c\0", 9)},
    {"other_separators_of_dos_are_characters", "a,b;c=d/e", 4, 1, {"a,b;c=d/e"},
     std::string("a,b;c=d/e\0", 10)},
    {"exactly_max_words", "a b", 2, 2, {"a", "b"}, std::string("a\0b\0", 4)},
    {"more_words_than_max", " a b c d", 2, 4, {"a", "b"}, std::string(" a\0b\0c d\0", 9)},
    {"no_room_for_words", " a b", 0, 2, {}, std::string(" a b\0", 5)},
};

class SplitWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWordsTest, SplitsInPlaceWithinTheTextAndTheWordsArray) {
    const SplitCase& c = GetParam();
    std::string text = c.text + '\0' + std::string(4, guard);
    const char* const unset = "unset";
    // One slot more than the routine may fill, to catch a store at words[max_words].
    std::vector<const char*> words(c.max_words + 1u, unset);
    EXPECT_EQ(con_split_words(text.data(), words.data(), c.max_words), c.count);
    std::vector<std::string> stored;
    for (uint16_t i = 0; i < c.max_words && i < c.count; ++i) stored.emplace_back(words[i]);
    EXPECT_EQ(stored, c.words);
    // Comparing const char* values compares addresses, so a slot passes only if it still holds the
    // very pointer it was filled with.
    for (size_t i = stored.size(); i < words.size(); ++i) EXPECT_EQ(words[i], unset) << i;
    EXPECT_EQ(text, c.text_after + std::string(4, guard));
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitWordsTest, ::testing::ValuesIn(split_cases),
                         rmkit::testing::case_name);

TEST(SplitWords, WordsPointIntoTheText) {
    char text[] = " ab cd";
    const char* words[2];
    ASSERT_EQ(con_split_words(text, words, 2), 2);
    EXPECT_EQ(words[0], text + 1);
    EXPECT_EQ(words[1], text + 4);
}

class ExitTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(ExitTest, EndsTheRunThroughTerminateWithTheStatus) {
    SimPc pc;
    bool came_back = false;
    const RunResult result = run_routine(pc, [&] {
        // con_exit must not return into the lambda; control comes back from run_routine instead,
        // with the status in its result.
        con_exit(GetParam());
        came_back = true;
    });
    EXPECT_FALSE(came_back);
    EXPECT_EQ(result.exit_status, GetParam());
    ASSERT_EQ(pc.calls().size(), 1u);
    EXPECT_EQ(pc.calls()[0].op, Op::terminate);
    EXPECT_EQ(pc.calls()[0].args[0], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Statuses, ExitTest, ::testing::Values(0, 1, 255));

}  // namespace
}  // namespace rmkit::sim::testing
