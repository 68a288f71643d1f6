// The simulated PC as a platform: its keyboard script, standard input,
// transcript, data area, ports and virtual time.
#include <algorithm>
#include <cstring>
#include <string>

#include <rmkit/data/data_block.h>
#include <rmkit/platform/sim/call_text.h>
#include "sim_fixture.h"

namespace rmkit::sim::testing {
namespace {

// Scan code and character, as the BIOS keyboard service reports them: 1Eh is the A key and 30h the
// B key.
constexpr KeyCode key_a = KeyCode::of(0x1E, 'a');
constexpr KeyCode key_b = KeyCode::of(0x30, 'b');

using SimPcTest = SimTest;

TEST_F(SimPcTest, WaitedKeyArrivesAfterTwoEmptyLooksWhateverComesBetween) {
    pc.type_when_waited(key_a);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    // Other work between the looks, as a clock that polls between readings does.
    pc.port_out(0x70, 0x00);
    // Port accesses and pauses neither count as looks nor restart the count.
    pc.port_in(0x71);
    pc.io_pause();
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);   // the second look types the key, after answering
    // key_ready only reports the key; it stays queued until key_read takes it.
    EXPECT_EQ(pc.key_ready(), waiting_key(key_a));
    EXPECT_EQ(pc.key_read(), key_a);
}

TEST_F(SimPcTest, AKeyFoundStartsTheCountOfEmptyLooksAgain) {
    pc.type_when_waited(key_a);
    // Key b is due by the clock, 1 ms from now, while key a waits for two empty looks in a row.
    pc.type_at(pc.now_ns() + ns_per_ms, key_b);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    // The pauses carry virtual time past the 1 ms, so the next look finds b instead of being the
    // second empty one that would type a.
    for (int i = 0; i < 20; ++i) pc.io_pause();
    EXPECT_EQ(pc.key_ready(), waiting_key(key_b));
    EXPECT_EQ(pc.key_read(), key_b);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    EXPECT_TRUE(pc.keys().empty());   // one empty look since b: not yet a wait
    // The second empty look since b was found; a is typed after this answer and shows at the next
    // look.
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    EXPECT_EQ(pc.key_ready(), waiting_key(key_a));
    EXPECT_EQ(pc.key_read(), key_a);
}

TEST_F(SimPcTest, WaitedKeysComeOnePerWait) {
    pc.type_when_waited(key_a);
    pc.type_when_waited(key_b);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    EXPECT_EQ(pc.key_ready(), waiting_key(key_a));
    // Only a has been typed; b stays in the script until the program waits again.
    EXPECT_EQ(pc.keys().size(), 1u);
    EXPECT_EQ(pc.key_read(), key_a);
    EXPECT_EQ(pc.key_read(), key_b);   // key_read on an empty queue is a wait too
}

TEST_F(SimPcTest, TimedKeyArrivesAtItsTimeAndKeyReadWaitsForIt) {
    const uint64_t due = pc.now_ns() + ns_per_second;
    pc.type_at(due, key_b);
    EXPECT_EQ(pc.key_ready(), WaitingKey::none);
    EXPECT_EQ(pc.key_read(), key_b);
    // The wait moves the virtual clock on to the due time. The call's own cost may carry it
    // further, so the time is not compared for equality.
    EXPECT_GE(pc.now_ns(), due);
}

TEST_F(SimPcTest, TimedKeysBeyondFifteenAreDropped) {
    // All twenty keys are due at once. The cast is needed because the sum is an int, which the
    // braces would refuse to narrow.
    for (uint16_t i = 0; i < 20; ++i) pc.type_at(pc.now_ns(), KeyCode{static_cast<uint16_t>(0x1E00 + i)});
    EXPECT_EQ(pc.key_ready(), waiting_key(KeyCode{0x1E00}));
    EXPECT_EQ(pc.keys().size(), devices::KeyQueue::capacity);
    // The oldest key is still in front, so the keys that found the queue full are the ones lost.
    EXPECT_EQ(pc.keys().front(), KeyCode{0x1E00});
}

TEST_F(SimPcTest, PollingWithNothingScriptedStalls) {
    const RunResult result = run_routine(pc, [] {
        // The loop has no exit of its own: no key is scripted, so it ends only when the simulated
        // PC declares the run stalled and run_routine reports that.
        while (platform().key_ready() == WaitingKey::none) {
        }
    });
    EXPECT_TRUE(result.stalled);
    // A stall is not a termination, so there is no exit code.
    EXPECT_FALSE(result.exit_status.has_value());
}

TEST_F(SimPcTest, KeyReadWithNothingScriptedStalls) {
    EXPECT_TRUE(run_routine(pc, [] { platform().key_read(); }).stalled);
}

TEST_F(SimPcTest, TerminateEndsTheRunWithItsCode) {
    const RunResult result = run_routine(pc, [] {
        platform().terminate(42);
    });
    // The exit code is optional: it is set here because the routine called terminate, and a
    // stalled run leaves it empty.
    EXPECT_EQ(result.exit_status, 42);
    EXPECT_FALSE(result.stalled);
}

// Reads once from standard input and returns just the bytes received. The count must not exceed
// the 256 bytes of storage.
std::string read_text(SimPc& pc, uint16_t count) {
    char storage[256] = {};
    const uint16_t received = pc.handle_read(stdin_handle, storage, count);
    return std::string(storage, received);
}

TEST_F(SimPcTest, ConsoleReadsHandOutOneLineInPieces) {
    pc.console_input("abcd");
    // An empty line is still an Enter, and reads as CR LF.
    pc.console_input("");
    // "abcd" is six bytes with its CR LF: three are given here and three by the next read.
    EXPECT_EQ(read_text(pc, 3), "abc");
    EXPECT_EQ(read_text(pc, 100), "d\r\n");   // the rest of the line, not the next one
    EXPECT_EQ(read_text(pc, 100), "\r\n");
    // A console with no more lines scripted stalls the reader, where redirected input would give
    // zero bytes.
    EXPECT_TRUE(run_routine(pc, [this] { read_text(pc, 10); }).stalled);
}

// DOS's line editor takes 127 characters before the Enter; the rest of a
// longer line never reaches the program.
TEST_F(SimPcTest, ConsoleLineKeepsWhatTheLineEditorTakes) {
    for (const size_t length : {size_t{0}, size_t{126}, size_t{127}, size_t{128}, size_t{200}}) {
        // A new PC for each length, so no line or leftover from the last round is read.
        SimPc typed_at;
        typed_at.console_input(std::string(length, 'k'));
        // The longest line is 127 characters and CR LF, 129 bytes, so a request for 255 always
        // covers a whole line.
        const std::string line = read_text(typed_at, 255);
        EXPECT_EQ(line, std::string(std::min<size_t>(length, 127), 'k') + "\r\n") << length;
    }
}

TEST_F(SimPcTest, ConsoleLineIsEchoedOnTheScreenOnly) {
    pc.console_input("hi");
    read_text(pc, 10);
    // The echo is not program output, so the transcript stays empty while the screen shows the
    // text and the cursor moves to the next row.
    EXPECT_EQ(pc.output(), "");
    EXPECT_EQ(pc.screen().cell(0, 1).character, 'i');
    EXPECT_EQ(pc.screen().cursor_row(), 1);
}

TEST_F(SimPcTest, RedirectedReadsRunLinesTogetherAndEndWithZero) {
    pc.redirected_input("ab\r\ncd\n");
    // A redirected read does not stop at a line end: five bytes are "ab", CR, LF and the "c" of
    // the next line.
    EXPECT_EQ(read_text(pc, 5), "ab\r\nc");
    EXPECT_EQ(read_text(pc, 100), "d\n");
    EXPECT_EQ(read_text(pc, 100), "");
}

TEST_F(SimPcTest, RedirectedLinuxTextReadsAsTheHostHandsItOver) {
    // In this mode a lone LF becomes CR LF and an existing CR LF is not doubled, so "cd" and LF
    // gain a CR while the line before is unchanged.
    pc.redirected_input("ab\r\ncd\n", hosted::InputText::dos);
    pc.redirected_input("\ne\r", hosted::InputText::dos);
    pc.redirected_input("\n", hosted::InputText::dos);   // the CR before it came in the last bytes
    EXPECT_EQ(read_text(pc, 100), "ab\r\ncd\r\n\r\ne\r\n");
}

// A pipe hands its bytes over a few at a time; the file DOS reads from it
// gives all that is asked for until its end, and only what is asked for.
TEST_F(SimPcTest, RedirectedStreamIsReadAsTheProgramReadsIt) {
    const std::string bytes = "0123456789abcdefghij";
    size_t given = 0;
    pc.redirected_stream([&](uint8_t* storage, size_t count) -> std::optional<size_t> {
        // At most three bytes a call, so a request for seven takes calls giving 3, 3 and 1.
        const size_t now = std::min({count, size_t{3}, bytes.size() - given});
        std::memcpy(storage, bytes.data() + given, now);
        given += now;
        return now;
    });
    EXPECT_EQ(read_text(pc, 7), "0123456");
    // Nothing was read ahead: the stream has handed over exactly the seven bytes asked for.
    EXPECT_EQ(given, 7u);
    EXPECT_EQ(read_text(pc, 100), "789abcdefghij");
    EXPECT_EQ(read_text(pc, 100), "");
}

TEST_F(SimPcTest, RedirectedStreamThatFailsFailsEachReadFromThen) {
    int reads = 0;
    pc.redirected_stream([&](uint8_t* storage, size_t) -> std::optional<size_t> {
        // The first call gives one byte, and any later one fails.
        if (reads++ > 0) return std::nullopt;
        storage[0] = 'x';
        return 1;
    });
    uint8_t byte = 0;
    EXPECT_EQ(pc.handle_read_checked(stdin_handle, &byte, 1), DosResult::success(1));
    EXPECT_EQ(pc.handle_read_checked(stdin_handle, &byte, 1), DosResult::error(dos_error_read_fault));
    EXPECT_EQ(pc.handle_read_checked(stdin_handle, &byte, 1), DosResult::error(dos_error_read_fault));
    // Three reads reached the stream only twice: after the first failure the error is repeated
    // without asking again.
    EXPECT_EQ(reads, 2);
}

TEST_F(SimPcTest, TranscriptKeepsTheOrderOfBothServices) {
    pc.handle_write(stdout_handle, "ab", 2);
    pc.char_out('c');
    pc.handle_write(stdout_handle, "", 0);
    // Handle 2 is standard error, which shares the transcript and the screen with standard output.
    pc.handle_write(2, "e", 1);
    // Handle 5 is not open, so the call is logged with no bytes and "lost" appears nowhere.
    pc.handle_write(5, "lost", 4);
    EXPECT_EQ(pc.output(), "abce");
    EXPECT_EQ(writes(), (std::vector<std::string>{"W:ab", "C:c", "W:", "W:e", "W:"}));
    EXPECT_EQ(pc.screen().cell(0, 3).character, 'e');
}

TEST_F(SimPcTest, DataAreaReportsCursorTicksAndMidnightFlag) {
    pc.cursor_set(0, 7, 42);
    pc.cursor_set(1, 9, 8);   // page 1's own word; page 0's stays
    // Each page has a cursor word, column in the low byte and row in the high: page 0 at 50h, page
    // 1 at 52h.
    EXPECT_EQ(pc.bda_byte(0x50), 42);
    EXPECT_EQ(pc.bda_byte(0x51), 7);
    EXPECT_EQ(pc.bda_byte(0x52), 8);
    EXPECT_EQ(pc.bda_byte(0x53), 9);
    const uint32_t ticks = pc.timer().tick_count();
    EXPECT_EQ(pc.bda_dword(0x6C), ticks);
    // The count is stored low byte first, so 6Dh holds bits 8 to 15.
    EXPECT_EQ(pc.bda_byte(0x6D), static_cast<uint8_t>(ticks >> 8));
    EXPECT_EQ(pc.bda_byte(0x70), 0);
}

TEST_F(SimPcTest, PortsReachTheirDevicesAndOthersReadOpenBus) {
    // Bit 7 of the index port masks the NMI and the low bits select the register: 8Dh masks it and
    // selects 0Dh, which port 71h then reads.
    pc.port_out(0x70, 0x8D);
    EXPECT_TRUE(pc.cmos().nmi_masked());
    EXPECT_EQ(pc.port_in(0x71), devices::cmos::d_valid);
    EXPECT_EQ(pc.port_in(0x70), 0xFF);
    EXPECT_EQ(pc.port_in(0x62), 0xFF);
    EXPECT_EQ(pc.port_in(0x60), 0x00);   // the keyboard controller, no key yet
    pc.port_out(0x61, 0x03);
    // Only the low four bits are compared, because upper bits of port 61h report hardware state
    // and not what was written.
    EXPECT_EQ(pc.port_in(0x61) & 0x0F, 0x03);
}

TEST_F(SimPcTest, DataBlockIsLiveAtTheDataSegment) {
    EXPECT_EQ(pc.data_segment(), 0x1234);
    // Written after the PC was built, so reading it back shows that memory maps the block itself
    // and not a copy.
    data_block.work_area[7] = 0x5C;
    EXPECT_EQ(pc.mem_byte(SegAddr{0x1234, 7}), 0x5C);
    EXPECT_EQ(pc.mem_byte(SegAddr{0x1234, 0xA9}), '0');   // hex_digits
    // The same bytes through another segment: 1233:00BA and 1234:00AA are both linear 123EAh, the
    // second of the hex digits.
    EXPECT_EQ(pc.mem_byte(SegAddr{0x1233, 0x10 + 0xAA}), '1');
}

TEST_F(SimPcTest, EveryCallChargesItsCost) {
    const SimCosts costs;
    struct Step {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the PC as an argument.
        void (*call)(SimPc&);
        uint64_t cost_ns;
    };
    const Step steps[] = {
        {"io_pause", [](SimPc& p) { p.io_pause(); }, costs.io_pause_ns},
        {"port_in", [](SimPc& p) { p.port_in(0x61); }, costs.port_access_ns},
        {"key_ready", [](SimPc& p) { p.key_ready(); }, costs.bios_call_ns},
        {"char_out", [](SimPc& p) { p.char_out('x'); }, costs.dos_call_ns},
        {"mem_byte", [](SimPc& p) { p.mem_byte(SegAddr{0, 0}); }, costs.cpu_ns},
    };
    for (const Step& step : steps) {
        // Time is virtual, so the difference is exactly the call's cost and can be compared for
        // equality.
        const uint64_t before = pc.now_ns();
        step.call(pc);
        EXPECT_EQ(pc.now_ns() - before, step.cost_ns) << step.name;
    }
}

class SimPcConfigTest : public SimTest {
protected:
    // Static because it runs before the SimTest base is constructed, as the argument to its
    // constructor.
    static SimConfig config() {
        SimConfig c;
        c.data_segment = 0x0800;
        c.flags = 0x0ED5;
        c.screen_rows = 50;
        return c;
    }
    SimPcConfigTest() : SimTest(config()) {}
};

TEST_F(SimPcConfigTest, ConfigurationSetsSegmentFlagsAndScreen) {
    EXPECT_EQ(pc.data_segment(), 0x0800);
    // The data block moves with the configured segment: the CR at its offset A0h is found under
    // 0800h.
    EXPECT_EQ(pc.mem_byte(SegAddr{0x0800, 0xA0}), '\r');
    EXPECT_EQ(pc.flags_word(), 0x0ED5);
    pc.set_flags(0x0002);
    EXPECT_EQ(pc.flags_word(), 0x0002);
    EXPECT_EQ(pc.screen().rows(), 50);
}

// A call that fails is marked failed with DOS's error, in one form for every
// service; a result whose high bits happen to be set is a result.
struct LoggedCase {
    const char* name;
    void (*call)(SimPc& pc);
    // The log's text for the last call made: its name, arguments in hex, then the result or the
    // error code.
    const char* text;
};

// The first file opened gets handle 5, after DOS's five standard ones. F0C64800 holds the date in
// the high word and the time in the low: 120 years after 1980 is F000h, month 6 is C0h, day 6 is
// 6, and 9:00 is 4800h. Its top bit is set, yet it is no error.
const LoggedCase logged_cases[] = {
    {"open_missing", [](SimPc& pc) { pc.handle_open("NONE.TXT", 0); }, "handle_open 0000 -> failed 0002"},
    {"open", [](SimPc& pc) { pc.handle_open("LATE.TXT", 0); }, "handle_open 0000 -> 0005"},
    {"date_late_in_the_century",
     [](SimPc& pc) { pc.handle_date(pc.handle_open("LATE.TXT", 0).value); }, "handle_date 0005 -> F0C64800"},
    {"date_of_a_closed_handle", [](SimPc& pc) { pc.handle_date(7); }, "handle_date 0007 -> failed 0006"},
    {"seek_far", [](SimPc& pc) { pc.handle_seek(pc.handle_open("LATE.TXT", 0).value, 0x12345, SeekFrom::start); },
     "handle_seek 0005 0001 2345 0000 -> 12345"},
    {"close_unopened", [](SimPc& pc) { pc.handle_close(9); }, "handle_close 0009 -> failed 0006"},
    {"delete_missing", [](SimPc& pc) { pc.path_delete("NONE.TXT"); }, "path_delete -> failed 0002"},
    {"read_closed",
     [](SimPc& pc) {
         char byte;
         pc.handle_read_checked(7, &byte, 1);
     },
     "handle_read 0007 0001 -> failed 0006"},
    {"write_closed", [](SimPc& pc) { pc.handle_write(7, "x", 1); }, "handle_write 0007 0001 -> failed 0006"},
};

class SimPcLogTest : public ::testing::TestWithParam<LoggedCase> {};

TEST_P(SimPcLogTest, AFailedCallIsMarkedOneWay) {
    SimConfig config;
    // The only file there is, so opening or deleting NONE.TXT fails with error 2.
    config.files = {{"LATE.TXT", "late", 0, DosStamp::of(2100, 6, 6, 9, 0, 0)}};
    SimPc pc(config);
    GetParam().call(pc);
    // Only the last call is judged, so cases that first open the file are checked on the call that
    // follows.
    const std::string text = call_text(pc.calls().back());
    EXPECT_EQ(text, GetParam().text);
    // The flag in the record must agree with the text, for successes as well as failures.
    EXPECT_EQ(pc.calls().back().failed, text.find("failed") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Calls, SimPcLogTest, ::testing::ValuesIn(logged_cases), rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::sim::testing
