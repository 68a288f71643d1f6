// Console text and keyboard: the keystroke wait and line input.
#include <array>
#include <string>
#include <vector>

#include <rmkit/console/console.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::PrintTo;

// The keystroke wait and line input run here against the fixture's simulated PC. Keys are queued
// before the call, scheduled for a set time, or supplied once the routine waits, which separates
// stale keys from the awaited one. Line input is read both from a typed console line, which
// arrives with CR LF added, and from redirected bytes, which arrive as they are.
constexpr KeyCode key_a = KeyCode::of(0x1E, 'a');
constexpr KeyCode key_b = KeyCode::of(0x30, 'b');
constexpr KeyCode key_c = KeyCode::of(0x2E, 'c');

using WaitKeyTest = SimTest;

TEST_F(WaitKeyTest, KeysQueuedBeforeTheCallAreDropped) {
    pc.keys().push(key_a);
    pc.keys().push(key_b);
    pc.type_when_waited(key_c);
    EXPECT_EQ(con_wait_key(), key_c);
    // Two reads discard the queued keys and the third takes the awaited one.
    EXPECT_EQ(calls_of(Op::key_read).size(), 3u);
}

TEST_F(WaitKeyTest, KeysFollowingTheFirstBeforeTheQueueEmptiesAreDropped) {
    struct Burst {
        const char* name;
        std::vector<uint64_t> after_ns;   // when each key arrives, from now
    };
    const Burst bursts[] = {
        {"together", {ns_per_ms, ns_per_ms, ns_per_ms}},
        {"held_key_repeating", {ns_per_ms, ns_per_ms + 15 * ns_per_us, ns_per_ms + 30 * ns_per_us,
                                ns_per_ms + 45 * ns_per_us}},
    };
    // The simulated clock moves on during each wait, so arrival times are counted from a fresh
    // start for every burst. Each key has its own code, key_a plus its position, so getting key_a
    // back proves that the first key was returned.
    for (const Burst& burst : bursts) {
        const uint64_t start = pc.now_ns();
        for (size_t i = 0; i < burst.after_ns.size(); ++i)
            pc.type_at(start + burst.after_ns[i], KeyCode{static_cast<uint16_t>(key_a.value + i)});
        EXPECT_EQ(con_wait_key(), key_a) << burst.name;
        EXPECT_TRUE(pc.keys().empty()) << burst.name;
        // The next wait takes a new key, not one of the burst.
        pc.type_when_waited(key_c);
        EXPECT_EQ(con_wait_key(), key_c) << burst.name;
    }
}

constexpr char guard = '\xEE';

struct ReadCase {
    const char* name;
    bool redirected;
    std::string input;    // redirected: the file; console: one typed line
    // Matters because bytes the read does not replace can become part of the resulting text.
    std::string before;   // storage content before the read, guard bytes behind it
    uint16_t count;
    // Counts the bytes read, CR and LF included: "abc" with room for 10 gives 5.
    uint16_t result;
    std::string text;
};

class ReadLineTest : public SimTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLineTest, StoresTheTextAndReturnsTheReadResult) {
    const ReadCase& c = GetParam();
    if (c.redirected) {
        pc.redirected_input(c.input);
    } else {
        pc.console_input(c.input);
    }
    std::array<char, 40> storage;
    storage.fill(guard);
    std::copy(c.before.begin(), c.before.end(), storage.begin());
    // Taken after the old content is in place, so the bytes from `count` on can be compared with
    // what they held before the call.
    const std::array<char, 40> initial = storage;

    EXPECT_EQ(con_read_line(storage.data(), c.count), c.result);
    EXPECT_EQ(std::string(storage.data()), c.text);
    for (size_t i = c.count; i < storage.size(); ++i) EXPECT_EQ(storage[i], initial[i]) << "byte " << i;
}

// The text ends at the first CR; when a read fills the storage without one, the last byte gives
// way to the NUL. So "abc" with count 3 returns 3 but leaves "ab". The search also covers old
// bytes: at the end of the file "old\rzz" is cut to "old", and "ab\n" read over "XXXXY" leaves
// "ab\nXY". With count 0 nothing is stored, so that row brings its own NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(ReadCase{"enter_alone", false, "", "", 10, 2, ""},
                      ReadCase{"abc", false, "abc", "", 10, 5, "abc"},
                      ReadCase{"room_for_cr_not_lf", false, "abc", "", 4, 4, "abc"},
                      ReadCase{"no_room_for_cr", false, "abc", "", 3, 3, "ab"},
                      ReadCase{"exact_size", false, "abcdef", "", 8, 8, "abcdef"},
                      ReadCase{"count_zero", false, "abc", std::string("old\0", 4), 0, 0, "old"},
                      ReadCase{"file_lines_run_together", true, "one\r\ntwo\r\n", "", 20, 10, "one"},
                      ReadCase{"file_end_keeps_old_text", true, "", std::string("old\0zz", 6), 10, 0, "old"},
                      ReadCase{"file_end_cuts_at_cr", true, "", "old\rzz", 10, 0, "old"},
                      ReadCase{"lf_only_runs_on", true, "ab\ncd\n", std::string(10, '\0'), 10, 6, "ab\ncd\n"},
                      ReadCase{"lf_only_into_old_bytes", true, "ab\n", std::string("XXXXY\0", 6), 10, 3, "ab\nXY"},
                      ReadCase{"lf_only_exact_size", true, "ab\ncd\n", "", 6, 6, "ab\ncd"}),
    ::testing::PrintToStringParamName());

using ConsoleTest = SimTest;

TEST_F(ConsoleTest, RestOfAConsoleLineComesWithTheNextRead) {
    // The line is 8 bytes with CR LF. The first read takes "abcd", whose d is lost to the NUL, and
    // the second takes "ef\r\n", hence 4 both times.
    pc.console_input("abcdef");
    char storage[8] = {};
    EXPECT_EQ(con_read_line(storage, 4), 4);
    EXPECT_EQ(std::string(storage), "abc");
    EXPECT_EQ(con_read_line(storage, 8), 4);
    EXPECT_EQ(std::string(storage), "ef");
}

TEST_F(ConsoleTest, TextsGoOutInOneWriteAndCharactersThroughCharOut) {
    con_write_text("hello");
    con_write_text("");
    con_write_char('!');
    // An empty text still makes one write call, of no bytes.
    EXPECT_EQ(writes(), (std::vector<std::string>{"W:hello", "W:", "C:!"}));
    EXPECT_EQ(con_text_length(""), 0);
    EXPECT_EQ(con_text_length("hello"), 5);
}

}  // namespace
}  // namespace rmkit::sim::testing
