// The host port's PC services, with standard output on a scripted OS and the
// devices on a virtual clock.
#include "platform/host/host_port.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <rmkit/clock/cmos.h>
#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include <rmkit/platform/devices/cmos_clock.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/pc_map.h>
#include "common/case_name.h"
#include "common/dos_result.h"
#include "common/test_time.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::Exited;
using testing::FakeOs;
using testing::Step;

// Midday, far from any edge the clock tests step to.
const uint64_t midday = rmkit::testing::local_ns(2025, 6, 14, 12, 0, 0);

// With `terminal` false, the scripted mode calls fail on descriptors other than keyboard_fd, as
// they would on a pipe.
FakeOs scripted_os(bool terminal) {
    FakeOs os;
    os.terminal = terminal;
    return os;
}

// A port with no keyboard terminal (the scripted open fails) whose standard
// output and input are no terminal unless `terminal`.
struct Host {
    // The port is built from os and clock, so both stay declared before it: members are made in
    // this order and destroyed in reverse.
    FakeOs os;
    devices::VirtualClock clock;
    HostPort port;

    explicit Host(uint64_t start_ns = midday, bool terminal = false)
        : os(scripted_os(terminal)), clock(start_ns), port(os, false, clock) {
        // Lets free functions such as con_write_text and hw_read_cmos reach this port, so tests
        // can mix them with direct calls on `port`.
        platform_install(port);
    }
};

// The status the port ends the program with.
template <typename Ending>
std::optional<int> exit_status(Ending&& ending) {
    // FakeOs::exit throws Exited where a real exit would not return, and the throw carries the
    // status out through the port's code. An empty result means the call came back without ending
    // the program.
    try {
        ending();
    } catch (const Exited& exited) {
        return exited.status;
    }
    return std::nullopt;
}

TEST(HostPort, UsableAsSoonAsMade) {
    FakeOs os = scripted_os(false);
    HostPort port(os, false);
    port.cursor_set(0, 3, 4);
    port.window_blank(0, 0x07, ScreenWindow{.top = 0, .left = 0, .bottom = 24, .right = 79});
    // Blanking the whole screen leaves the cursor where cursor_set put it, so row 3 and column 4
    // still stand.
    EXPECT_EQ(port.bda_byte(pc::bda_cursor_row), 3);
    EXPECT_EQ(port.bda_byte(pc::bda_cursor_column), 4);
}

TEST(HostPort, KeysWantedWithoutATerminalEndBeforeAnyOutput) {
    FakeOs os = scripted_os(false);
    // The constructor itself ends the program: keyboard_fd is left at -1, so the scripted open
    // fails with ENXIO and no port comes into being.
    EXPECT_EQ(exit_status([&] { HostPort port(os, true); }), exit_no_terminal);
    EXPECT_EQ(os.written_to[1], "");
    EXPECT_NE(os.written_to[2].find("cannot open /dev/tty"), std::string::npos) << os.written_to[2];
}

TEST(HostPort, CharactersAndTextsKeepTheirOrderAndWaitForAFlush) {
    // Single characters and texts must share one pending buffer; with two, the result could be
    // "adbc" instead of "abcd".
    Host host;
    host.port.char_out('a');
    con_write_text("bc");
    host.port.char_out('d');
    EXPECT_EQ(host.os.written, "");
    host.port.finish();
    EXPECT_EQ(host.os.written, "abcd");
}

TEST(HostPort, StandardErrorKeepsTheOrderAndOtherHandlesWriteNothing) {
    Host host;
    con_write_text("out");
    host.port.handle_write(2, "err", 3);
    host.port.handle_write(5, "lost", 4);
    host.port.finish();
    EXPECT_EQ(host.os.written, "outerr");
    // "out" leaves on descriptor 1 before "err" on 2, although nothing asked for a flush between
    // them. Handle 5 causes no write call at all, not even a failed one.
    EXPECT_EQ(host.os.write_fds, (std::vector<int>{1, 2}));
}

struct FlushCase {
    const char* name;
    bool terminal;
    mode_t file_type;
    std::vector<std::string> come;   // standard input's bytes that have come
    std::string written;             // standard output's by the time of the read
};

// Output goes out before a read that may wait on someone (a line not typed
// yet, a pipe's bytes that have not come), and gathers across reads that
// cannot wait.
const FlushCase flush_cases[] = {
    {"terminal", true, S_IFCHR, {"typed\n"}, "prompt"},
    {"pipe_with_nothing_come", false, S_IFIFO, {}, "prompt"},
    {"pipe_with_bytes_come", false, S_IFIFO, {"typed\r\n"}, ""},
    {"file", false, S_IFREG, {"typed\r\n"}, ""},
};

class HostReadFlush : public ::testing::TestWithParam<FlushCase> {};

TEST_P(HostReadFlush, OutputFirstWhenTheReadMayWait) {
    Host host(midday, GetParam().terminal);
    host.os.file_type = GetParam().file_type;
    for (const std::string& bytes : GetParam().come) host.os.reads.push_back(testing::Step{bytes});
    con_write_text("prompt");
    char line[16] = {};
    con_read_line(line, sizeof line);
    EXPECT_EQ(host.os.written, GetParam().written);
    EXPECT_STREQ(line, GetParam().come.empty() ? "" : "typed");
    host.port.finish();
    EXPECT_EQ(host.os.written, "prompt");
}

INSTANTIATE_TEST_SUITE_P(Sources, HostReadFlush, ::testing::ValuesIn(flush_cases),
                         rmkit::testing::case_name);

// Keys typed the moment a prompt shows must find the keyboard raw already,
// or the terminal echoes them and takes Ctrl-C as a signal.
TEST(HostPort, KeyboardIsRawBeforeThePromptGoesOut) {
    constexpr int keyboard_fd = 900;   // no descriptor of this process
    // Both ways of asking for a key must make the keyboard raw, so each gets a fresh port and a
    // fresh event list.
    for (const bool reads_the_key : {false, true}) {
        FakeOs os = scripted_os(false);
        os.keyboard_fd = keyboard_fd;
        os.reads.push_back(testing::Step{"k"});
        devices::VirtualClock clock(midday);
        HostPort port(os, true, clock);
        port.handle_write(stdout_handle, "press a key", 11);
        if (reads_the_key) {
            port.key_read();
        } else {
            port.key_ready();
        }
        // Only the first two events are compared: the mode change on the keyboard's descriptor,
        // then the prompt on standard output. Later events are left open.
        EXPECT_EQ(std::vector<std::string>(os.events.begin(), os.events.begin() + 2),
                  (std::vector<std::string>{"tcsetattr 900", "write 1"}))
            << (reads_the_key ? "key_read" : "key_ready");
        port.finish();
    }
}

struct LookCase {
    const char* name;
    std::vector<std::string> typed;   // what the keyboard terminal has, read by read
    std::string calls;                // r: key_ready, k: key_read, w: a text written
    std::string answers;              // key_ready's: y or n
    std::vector<int> poll_timeouts;
};

// A look answers from the keys that have come; only one after a look that
// found none, with nothing written since, waits, so draining the keys typed
// before a prompt takes no time and cannot swallow a key typed in answer to
// it.
const LookCase look_cases[] = {
    {"looks_without_keys", {}, "rrr", "nnn", {0, 0, 10, 0, 10}},
    {"key_there_at_once", {"a"}, "rkrr", "ynn", {0, 0, 0, 10}},
    {"drain_of_two_keys", {"ab"}, "rkrkrr", "yynn", {0, 0, 0, 10}},
    {"look_after_a_read_waits_not", {"a"}, "krr", "nn", {-1, 0, 0, 10}},
    {"lone_esc_held_by_a_look_that_waits_not", {"\x1b"}, "rr", "ny", {0, 0, 30}},
    {"look_after_output_waits_not", {}, "rwrr", "nnn", {0, 0, 0, 10}},
};

class HostKeyLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(HostKeyLooks, WaitOnlyAfterALookThatFoundNone) {
    FakeOs os = scripted_os(false);
    os.keyboard_fd = 900;
    for (const std::string& bytes : GetParam().typed) os.reads.push_back(testing::Step{bytes});
    HostPort port(os, true);
    std::string answers;
    for (const char call : GetParam().calls) {
        if (call == 'r') answers += port.key_ready() != WaitingKey::none ? 'y' : 'n';
        if (call == 'k') port.key_read();
        if (call == 'w') port.handle_write(stdout_handle, "screen", 6);
    }
    port.finish();
    EXPECT_EQ(answers, GetParam().answers);
    EXPECT_EQ(os.poll_timeouts, GetParam().poll_timeouts);
}

INSTANTIATE_TEST_SUITE_P(Looks, HostKeyLooks, ::testing::ValuesIn(look_cases),
                         rmkit::testing::case_name);

// key_ready names the key that waits, which key_read then takes.
TEST(HostPort, KeyReadyGivesTheKeyKeyReadTakes) {
    FakeOs os = scripted_os(false);
    os.keyboard_fd = 900;
    os.reads.push_back(testing::Step{"k"});
    devices::VirtualClock clock(midday);
    HostPort port(os, true, clock);
    const WaitingKey waiting = port.key_ready();
    ASSERT_NE(waiting, WaitingKey::none);
    EXPECT_EQ(key_of(waiting).character(), 'k');
    EXPECT_EQ(port.key_read(), key_of(waiting));
    EXPECT_EQ(port.key_ready(), WaitingKey::none);
    port.finish();
}

TEST(HostPort, DataBlockIsLiveAtItsSegment) {
    Host host;
    // The data block is a global that outlives the test, so it is reset here for known contents
    // and again at the end to undo the 5Ah.
    data_block_reset();
    EXPECT_EQ(host.port.data_segment(), 0x1234);
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1234, 0xA9}), '0');   // hex_digits
    data_block.work_area[5] = 0x5A;
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1234, 5}), 0x5A);
    // A linear address is segment * 16 + offset: 12300h + 45h and 12340h + 5 are both 12345h.
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1230, 0x45}), 0x5A) << "the same byte, another segment";
    data_block_reset();
}

// What a program draws on the page on view reads back from video memory
// there, as on a PC; the memory past the page's cells is the machine's.
TEST(HostPort, VideoMemoryOnViewIsTheScreen) {
    Host host;
    host.port.video_cell_set(24, 79, TextCell{0xDB, 0x4F});
    const SegAddr last_cell{pc::text_video_segment, 24 * 160 + 158};
    EXPECT_EQ(host.port.mem_byte(last_cell), 0xDB);
    EXPECT_EQ(host.port.mem_byte(last_cell.plus(1)), 0x4F);
    EXPECT_EQ(host.port.mem_byte(SegAddr{pc::text_video_segment, 0}), devices::TextScreen::blank_character);
    EXPECT_EQ(host.port.memory_span(last_cell, 2), nullptr) << "only mem_byte gives the screen's bytes";
    host.port.memory().write(last_cell.plus(2), 0x5A);
    EXPECT_EQ(host.port.mem_byte(last_cell.plus(2)), 0x5A);
    EXPECT_NE(host.port.memory_span(last_cell.plus(2), 16), nullptr);
}

TEST(HostPort, UnansweredPortsReadFF) {
    Host host;
    for (const uint16_t port : std::initializer_list<uint16_t>{0x62, 0x70, 0x80, 0x3DA}) {
        EXPECT_EQ(host.port.port_in(port), 0xFF) << port;
    }
}

TEST(HostPort, CmosStatusRegistersHoldTheirPcDefaults) {
    Host host;
    // Bit 7 of status register A tells that an update is in progress. It comes and goes with the
    // clock, so the mask ~80h leaves it out of the comparison.
    constexpr uint8_t uip = 0x80;
    const struct {
        uint8_t index;
        uint8_t value;
        // Only the bits set here are compared, so `value` must have no others set.
        uint8_t mask;
    } registers[] = {{0x0A, 0x26, static_cast<uint8_t>(~uip)}, {0x0B, 0x02, 0xFF}, {0x0D, 0x80, 0xFF}};
    for (const auto& reg : registers) {
        EXPECT_EQ(hw_read_cmos(reg.index) & reg.mask, reg.value) << int{reg.index};
    }
}

// Packs two decimal digits into a byte, for values 0 to 99: 31 gives 3 << 4 | 1 = 31h.
uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

// Day, month and year as the registers show them now, read without waiting
// for an update (index bit 7 set).
struct CmosDate {
    // BCD values as read, not plain numbers: 31 December 2023 is 31h, 12h, 23h.
    uint16_t day, month, year;
    bool operator==(const CmosDate&) const = default;
};

CmosDate cmos_date() {
    using namespace devices::cmos;
    return {hw_read_cmos(reg_day_of_month | index_nmi_off), hw_read_cmos(reg_month | index_nmi_off),
            hw_read_cmos(reg_year | index_nmi_off)};
}

TEST(HostPort, CmosDateTurnsOverOnceTheUpdateAtMidnightHasEnded) {
    const uint64_t midnight = rmkit::testing::local_ns(2024, 1, 1, 0, 0, 0);
    Host host(midnight - 1);
    EXPECT_EQ(cmos_date(), (CmosDate{0x31, 0x12, 0x23}));
    // The clock started 1 ns before midnight, so this lands 1 ns short of the end of the update
    // that begins at midnight. The registers must hold the old date throughout it and change day,
    // month and year together.
    host.clock.advance(devices::cmos::update_ns);
    EXPECT_EQ(cmos_date(), (CmosDate{0x31, 0x12, 0x23})) << "one nanosecond before the update ends";
    host.clock.advance(1);
    EXPECT_EQ(cmos_date(), (CmosDate{0x01, 0x01, 0x24}));
}

// The one test of the real clock: the date the port shows is today's, as the
// system says before and after the reading.
TEST(HostPort, RealClockShowsTodaysLocalDate) {
    FakeOs os = scripted_os(false);
    // Made without a clock argument, unlike the port in Host, and so runs on the real time.
    HostPort port(os, false);
    platform_install(port);
    auto today = [] {
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900, so June 2025 is held as 5 and 125 and
        // becomes 06h and 25h.
        return CmosDate{bcd(local.tm_mday), bcd(local.tm_mon + 1), bcd(local.tm_year % 100)};
    };
    // The port is read between two system readings, so a midnight passing in between still leaves
    // one of them equal to what it shows.
    const CmosDate before = today();
    const CmosDate shown = cmos_date();
    const CmosDate after = today();
    EXPECT_TRUE(shown == before || shown == after) << std::hex << shown.day << "." << shown.month;
}

struct TickCase {
    const char* name;
    uint32_t tick;            // the tick whose edge the clock steps over
    uint32_t count_before;
    uint32_t count_after;
    uint8_t flag_after;       // the midnight flag
};

// A day has 1800B0h = 1573040 ticks, and midday is half of that, 786520. At the last edge the
// count goes from 1800AFh back to 0 instead of reaching 1800B0h, and the midnight flag is set.
const TickCase tick_cases[] = {
    {"first_after_midnight", 1, 0, 1, 0},
    {"midday", 786520, 786519, 786520, 0},
    {"count_wraps_at_1800B0h", 0x1800B0, 0x1800AF, 0, 1},
};

class HostTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(HostTicks, CountFollowsTheClockOverEachEdge) {
    const uint64_t midnight = rmkit::testing::local_ns(2025, 6, 14, 0, 0, 0);
    const uint64_t edge = midnight + rmkit::testing::tick_edge_ns(GetParam().tick);
    // Starts one nanosecond short of the edge, so the single step below is what moves the count;
    // an edge rounded the wrong way fails one of the two readings.
    Host host(edge - 1);
    EXPECT_EQ(host.port.bda_dword(pc::bda_tick_count), GetParam().count_before);
    EXPECT_EQ(host.port.bda_byte(pc::bda_midnight_flag), 0);
    host.clock.advance(1);
    EXPECT_EQ(host.port.bda_dword(pc::bda_tick_count), GetParam().count_after);
    EXPECT_EQ(host.port.bda_byte(pc::bda_midnight_flag), GetParam().flag_after);
    // The count is stored low byte first, so a byte read at its address gives the lowest 8 bits:
    // 786520 is C0058h and reads as 58h.
    EXPECT_EQ(host.port.bda_byte(pc::bda_tick_count), static_cast<uint8_t>(GetParam().count_after));
}

INSTANTIATE_TEST_SUITE_P(Edges, HostTicks, ::testing::ValuesIn(tick_cases),
                         rmkit::testing::case_name);

TEST(HostPort, CursorBytesReportTheCursorSet) {
    Host host;
    host.port.cursor_set(0, 12, 34);
    EXPECT_EQ(host.port.bda_byte(pc::bda_cursor_row), 12);
    EXPECT_EQ(host.port.bda_byte(pc::bda_cursor_column), 34);
    EXPECT_EQ(host.os.written, "") << "no terminal to draw on: standard output stays clean";
}

TEST(HostPort, CursorOfAnotherPageIsKeptAndNothingIsDrawn) {
    // With a terminal here, cursor moves on page 0 may be drawn, so unchanged output means the
    // move on page 1 was held back.
    Host host(midday, true);
    host.port.cursor_set(0, 5, 10);
    host.port.finish();
    // A copy, since os.written keeps growing and has to be compared with its state at this point.
    const std::string drawn = host.os.written;
    host.port.cursor_set(1, 7, 20);
    host.port.finish();
    EXPECT_EQ(host.os.written, drawn) << "page 1 is not the page shown";
    EXPECT_EQ(host.port.bda_byte(pc::bda_cursor_row), 5);
    EXPECT_EQ(host.port.bda_byte(pc::bda_cursor_column), 10);
}

#if defined(__x86_64__) || defined(__i386__)
// The flags word is the processor's: the direction flag, which no ordinary
// code changes, reads as it was set.
TEST(HostPort, FlagsWordIsTheProcessorsFlags) {
    Host host;
    // Bit 10 of the flags, set by std and cleared by cld. The cld follows the first reading at
    // once, before the expectations run, because compiled code relies on this flag being clear.
    constexpr uint16_t direction = 0x0400;
    asm volatile("std" ::: "memory");
    const uint16_t set = host.port.flags_word();
    asm volatile("cld" ::: "memory");
    const uint16_t clear = host.port.flags_word();
    EXPECT_EQ(set & direction, direction);
    EXPECT_EQ(clear & direction, 0);
}
#endif

struct WriteErrorCase {
    const char* name;
    // Each step answers one write call, so a short take makes the port call again with the rest.
    std::vector<Step> writes;   // for standard output's one flush of "abcdef"
    int status;
    std::string accepted;       // what standard output keeps
    std::string message;        // the line on standard error, after the program's name
};

// In no_space the first call takes "abc" and the retry with "def" fails, so "abc" is what was
// accepted. A write that takes 0 bytes is reported as an input/output error instead of being tried
// for ever. A closed pipe has a status of its own and prints nothing.
const WriteErrorCase write_error_cases[] = {
    {"no_space", {Step::take(3), Step::fail(ENOSPC)}, exit_write_error, "abc",
     ": write error: No space left on device\n"},
    {"io_error", {Step::fail(EIO)}, exit_write_error, "", ": write error: Input/output error\n"},
    {"file_too_large", {Step::take(5), Step::fail(EFBIG)}, exit_write_error, "abcde",
     ": write error: File too large\n"},
    {"bad_descriptor", {Step::fail(EBADF)}, exit_write_error, "",
     ": write error: Bad file descriptor\n"},
    {"takes_nothing", {Step::take(2), Step::take(0)}, exit_write_error, "ab",
     ": write error: Input/output error\n"},
    {"closed_pipe_is_quiet", {Step::take(1), Step::fail(EPIPE)}, exit_closed_pipe, "a", ""},
};

class HostWriteError : public ::testing::TestWithParam<WriteErrorCase> {};

TEST_P(HostWriteError, EndsTheProgramWithItsOwnStatusAndOneLine) {
    Host host;
    // The script covers all descriptors together. Once these steps are used up, writes take
    // everything, which lets the error line through to standard error.
    host.os.writes.assign(GetParam().writes.begin(), GetParam().writes.end());
    con_write_text("abcdef");
    EXPECT_EQ(exit_status([&] { host.port.key_ready(); }), GetParam().status)
        << "the flush before a key wait fails";
    EXPECT_EQ(host.os.written_to[1], GetParam().accepted);
    const std::string& err = host.os.written_to[2];
    const std::string& message = GetParam().message;
    // Only the end of the text is compared, as the program's name stands in front. The size is
    // tested first because the unsigned subtraction would wrap for a shorter text. An empty
    // message matches anything here, so the newline count below is what proves the silence.
    EXPECT_TRUE(err.size() >= message.size() &&
                err.compare(err.size() - message.size(), message.size(), message) == 0)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), message.empty() ? 0 : 1) << err;
}

INSTANTIATE_TEST_SUITE_P(Errors, HostWriteError, ::testing::ValuesIn(write_error_cases),
                         rmkit::testing::case_name);

TEST(HostPort, WriteErrorAtTheEndIsReportedOnce) {
    Host host;
    // Just one failure is scripted, so a second flush would succeed and leave "abc" on descriptor
    // 1; the check for an empty string there rules that out.
    host.os.writes.push_back(Step::fail(ENOSPC));
    con_write_text("abc");
    // The write error takes the place of the status 0 asked for.
    EXPECT_EQ(exit_status([&] { host.port.end(0); }), exit_write_error);
    EXPECT_EQ(host.os.written_to[1], "");
    EXPECT_EQ(std::count(host.os.written_to[2].begin(), host.os.written_to[2].end(), '\n'), 1);
}

struct InputCase {
    const char* name;
    mode_t file_type;
    // The byte count handle_read returns for the two scripted steps: 4 for "12\r\n" alone, 6 with
    // "34" added.
    uint16_t result;
};

class HostInput : public ::testing::TestWithParam<InputCase> {};

// Two writes to standard input: a pipe hands over the first at once, a file
// gives the count.
TEST_P(HostInput, DeviceGivesWhatHasComeAndAFileTheCount) {
    FakeOs os = scripted_os(false);
    os.file_type = GetParam().file_type;
    // After these two steps a read gives end of file, which is what ends the regular file's read
    // at 6 bytes, well short of the 64 asked for.
    os.reads = {Step{"12\r\n"}, Step{"34"}};
    HostPort port(os, false);
    char bytes[64];
    EXPECT_EQ(port.handle_read(stdin_handle, bytes, sizeof bytes), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Sources, HostInput,
                         ::testing::Values(InputCase{"pipe", S_IFIFO, 4},
                                           InputCase{"character_device", S_IFCHR, 4},
                                           InputCase{"regular_file", S_IFREG, 6}),
                         rmkit::testing::case_name);

// A failing read of standard input: the checked read says it failed, with
// DOS's code, and the plain read gives that code where the count would be,
// as DOS's AX does.
TEST(HostPort, ReadErrorIsDosCodeWithOrWithoutTheFlag) {
    FakeOs os = scripted_os(false);
    os.file_type = S_IFREG;
    os.reads = {Step::fail(EISDIR), Step::fail(EIO)};
    HostPort port(os, false);
    char bytes[8];
    EXPECT_EQ(port.handle_read_checked(stdin_handle, bytes, sizeof bytes),
              DosResult::error(dos_error_access_denied));
    EXPECT_EQ(port.handle_read(stdin_handle, bytes, sizeof bytes), dos_error_read_fault);
    EXPECT_EQ(port.handle_read_checked(stdin_handle, bytes, sizeof bytes), DosResult::success(0));
    EXPECT_EQ(port.handle_read_checked(5, bytes, sizeof bytes),
              DosResult::error(dos_error_invalid_handle));
}

}  // namespace
}  // namespace rmkit::host
