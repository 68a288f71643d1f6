// hw_read_cmos against the simulated clock chip: port sequences, pauses,
// the update-cycle waits and what they do to the tick count.
#include <string>
#include <vector>

#include <rmkit/clock/cmos.h>
#include <rmkit/clock/timing.h>
#include "sim_fixture.h"
#include "common/test_time.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::local_ns;
using rmkit::testing::PrintTo;

constexpr uint16_t index_port = 0x70;
constexpr uint16_t data_port = 0x71;
constexpr uint8_t uip = 0x80;

// The calls of a read as letters: I/E interrupts off/on, o port 70h write,
// p pause, r port 71h read.
std::string call_letters(const std::vector<Call>& calls) {
    std::string letters;
    for (const Call& call : calls) {
        switch (call.op) {
        case Op::interrupts_off: letters += 'I'; break;
        case Op::interrupts_on: letters += 'E'; break;
        case Op::port_out: letters += call.args[0] == index_port ? 'o' : '?'; break;
        case Op::port_in: letters += call.args[0] == data_port ? 'r' : '?'; break;
        case Op::io_pause: letters += 'p'; break;
        default: letters += '?'; break;
        }
    }
    return letters;
}

// Each run of repeated "pr" (pause, read) shown as "(pr)+".
std::string collapse_polls(const std::string& letters) {
    constexpr std::string_view poll = "pr";
    std::string shape;
    for (size_t at = 0; at < letters.size();) {
        if (letters.compare(at, poll.size(), poll) != 0) {
            shape += letters[at++];
            continue;
        }
        while (letters.compare(at, poll.size(), poll) == 0) at += poll.size();
        shape += "(pr)+";
    }
    return shape;
}

struct IndexCase {
    uint8_t index;
    std::vector<uint8_t> index_writes;
    uint8_t value;   // at the default start, 2025-06-14 09:26:53.5
};

void PrintTo(const IndexCase& c, std::ostream* out) { *out << "index " << std::hex << std::uppercase << int{c.index} << "h"; }

class CmosIndexTest : public SimTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(CmosIndexTest, WritesTheIndexPortInOrderAndReturnsTheRegister) {
    EXPECT_EQ(hw_read_cmos(GetParam().index), GetParam().value);
    EXPECT_EQ(port_writes(index_port), GetParam().index_writes);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, CmosIndexTest,
    ::testing::Values(IndexCase{0x00, {0x8A, 0x0A, 0x80, 0x0D}, 0x54},   // read after the 54th second began
                      IndexCase{0x04, {0x8A, 0x0A, 0x84, 0x0D}, 0x09},
                      IndexCase{0x09, {0x8A, 0x0A, 0x89, 0x0D}, 0x25},
                      IndexCase{0x0A, {0x8A, 0x0D}, 0x26}, IndexCase{0x0B, {0x8B, 0x0D}, 0x02},
                      IndexCase{0x0D, {0x8D, 0x0D}, 0x80}, IndexCase{0x3F, {0xBF, 0x0D}, 0x00},
                      IndexCase{0x80, {0x80, 0x0D}, 0x53},   // the clock's seconds, with no wait
                      IndexCase{0x82, {0x82, 0x0D}, 0x26}, IndexCase{0x89, {0x89, 0x0D}, 0x25},
                      IndexCase{0x8B, {0x8B, 0x0D}, 0x02}, IndexCase{0xFF, {0xFF, 0x0D}, 0x00}));

class CmosReadTest : public SimTest {
protected:
    // The port 71h values read after the index write `value`, up to the next index write.
    std::vector<uint8_t> reads_after_index(uint8_t value) const {
        std::vector<uint8_t> reads;
        bool after = false;
        for (const Call& call : pc.calls()) {
            if (call.op == Op::port_out && call.args[0] == index_port) after = call.args[1] == value;
            if (after && call.op == Op::port_in) reads.push_back(static_cast<uint8_t>(call.result));
        }
        return reads;
    }
};

TEST_F(CmosReadTest, RegisterWithoutWaitHasItsPausesWhereTheyBelong) {
    hw_read_cmos(0x0B);
    EXPECT_EQ(call_letters(pc.calls()), "IoprporE");
}

TEST_F(CmosReadTest, ClockRegisterWaitsPollWithAPauseBeforeEachRead) {
    hw_read_cmos(0x00);
    const std::string letters = call_letters(pc.calls());
    // The last "(pr)+" is the register read with the pause before and after it.
    EXPECT_EQ(collapse_polls(letters), "Io(pr)+o(pr)+o(pr)+porE");
    EXPECT_EQ(letters.substr(letters.size() - 7), "oprporE");

    // The first wait ends at the first read with UIP set, the second at the
    // first with it clear.
    const std::vector<uint8_t> first = reads_after_index(0x8A);
    const std::vector<uint8_t> second = reads_after_index(0x0A);
    ASSERT_FALSE(first.empty());
    ASSERT_GT(second.size(), 1u);   // the update takes some polls
    for (size_t i = 0; i + 1 < first.size(); ++i) EXPECT_EQ(first[i] & uip, 0) << i;
    EXPECT_EQ(first.back() & uip, uip);
    for (size_t i = 0; i + 1 < second.size(); ++i) EXPECT_EQ(second[i] & uip, uip) << i;
    EXPECT_EQ(second.back() & uip, 0);
}

class CmosEntryTest : public SimTest {
protected:
    static SimConfig starting_at(uint64_t ns) {
        SimConfig config;
        config.start_ns = ns;
        return config;
    }
    explicit CmosEntryTest(uint64_t start_ns) : SimTest(starting_at(start_ns)) {}
};

const uint64_t boundary = local_ns(2025, 6, 14, 9, 26, 54);
constexpr uint64_t update_end = 1984 * ns_per_us;

// Entered inside the update-in-progress window, 100 us before the boundary.
class CmosInsideUpdateTest : public CmosEntryTest {
protected:
    CmosInsideUpdateTest() : CmosEntryTest(boundary - 100 * ns_per_us) {}
};

TEST_F(CmosInsideUpdateTest, WaitsOnlyForTheUpdateUnderWay) {
    EXPECT_EQ(hw_read_cmos(0x00), 0x54);
    EXPECT_GE(pc.now_ns(), boundary + update_end);
    EXPECT_LT(pc.now_ns(), boundary + update_end + ns_per_ms);
    const std::vector<Call> reads = calls_of(Op::port_in);
    EXPECT_EQ(reads[0].result & uip, uip);   // the first poll already sees the update
}

// Entered just after an update ended: the wait runs to the end of the next one.
class CmosAfterUpdateTest : public CmosEntryTest {
protected:
    CmosAfterUpdateTest() : CmosEntryTest(boundary + update_end) {}
};

TEST_F(CmosAfterUpdateTest, WaitsForTheNextUpdateAndTheTickCountFallsBehind) {
    const uint32_t ticks_before = hw_tick_count();
    EXPECT_EQ(hw_read_cmos(0x00), 0x55);
    EXPECT_GE(pc.now_ns(), boundary + ns_per_second + update_end);
    EXPECT_TRUE(pc.timer().interrupts_enabled());

    // Interrupts were off for about a second: only the one latched tick was taken.
    const uint32_t ticks_after = hw_tick_count();
    const uint32_t ticks_elapsed = devices::BiosTimer(pc.clock()).tick_count() - ticks_before;
    EXPECT_GE(ticks_elapsed, 18u);
    EXPECT_EQ(ticks_after, ticks_before + 1);
}

TEST_F(CmosReadTest, WaitUnderSetIsBoundedAndLeavesInterruptsOn) {
    pc.port_out(index_port, 0x0B);
    pc.port_out(data_port, 0x82);   // SET: updates halted
    pc.interrupts_off();
    pc.clear_record();
    uint16_t value = 0;
    const RunResult result = run_routine(pc, [&] { value = hw_read_cmos(0x00); });
    EXPECT_FALSE(result.stalled);
    EXPECT_EQ(value, 0x53);   // the time the clock was halted at
    EXPECT_TRUE(pc.timer().interrupts_enabled());
    EXPECT_EQ(port_writes(index_port), (std::vector<uint8_t>{0x8A, 0x0A, 0x80, 0x0D}));
    EXPECT_FALSE(pc.cmos().nmi_masked());
    EXPECT_EQ(pc.cmos().selected(), 0x0D);
}

TEST_F(CmosReadTest, LeavesRegisterDSelectedWithNmiAllowed) {
    pc.port_out(index_port, 0x80 | 0x22);
    hw_read_cmos(0x0B);
    EXPECT_EQ(pc.cmos().selected(), 0x0D);
    EXPECT_FALSE(pc.cmos().nmi_masked());
}

}  // namespace
}  // namespace rmkit::sim::testing
