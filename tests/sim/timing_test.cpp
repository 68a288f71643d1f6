// The refresh-toggle delay and the tick count on the simulated PC.
#include <string>

#include <rmkit/clock/timing.h>
#include <rmkit/platform/devices/system_control_port_b.h>
#include "sim_fixture.h"
#include "common/test_time.h"

namespace rmkit::sim::testing {
namespace {

using rmkit::testing::local_ns;
using rmkit::testing::PrintTo;

using devices::SystemControlPortB;

constexpr uint16_t port_b = 0x61;
constexpr uint64_t period_ns = 2 * SystemControlPortB::refresh_level_ns;

// A start time `into_ns` past the rise (high) or the fall (low) of the toggle.
uint64_t start_at_level(bool high, uint64_t into_ns) {
    const uint64_t low_start = default_start_ns - default_start_ns % period_ns;
    return low_start + (high ? SystemControlPortB::refresh_level_ns : 0) + into_ns;
}

SimConfig starting_at(uint64_t ns) {
    SimConfig config;
    config.start_ns = ns;
    return config;
}

// Bit 4 of every port 61h read as '0'/'1'; any other call as '?'.
std::string toggle_reads(const SimPc& pc) {
    std::string bits;
    for (const Call& call : pc.calls()) {
        const bool toggle_read = call.op == Op::port_in && call.args[0] == port_b;
        bits += toggle_read ? ((call.result & pc::refresh_toggle_bit) ? '1' : '0') : '?';
    }
    return bits;
}

// The bits with each run of equal bits shown once: "0011100" gives "010".
std::string runs(const std::string& bits) {
    std::string shape;
    for (const char bit : bits)
        if (shape.empty() || shape.back() != bit) shape += bit;
    return shape;
}

struct WaitCase {
    const char* name;
    bool enter_high;
    uint32_t periods;
    const char* runs;   // the runs of bit-4 reads
};

class RefreshWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RefreshWaitTest, ReturnsAtTheCountedFall) {
    SimPc pc(starting_at(start_at_level(GetParam().enter_high, 1000)));
    platform_install(pc);
    hw_refresh_wait(GetParam().periods);
    const std::string bits = toggle_reads(pc);
    EXPECT_EQ(runs(bits), GetParam().runs) << bits;
    // The wait ends at the first low read after the last rise.
    ASSERT_GE(bits.size(), 2u);
    EXPECT_EQ(bits.substr(bits.size() - 2), "10");
}

INSTANTIATE_TEST_SUITE_P(Counts, RefreshWaitTest,
                         ::testing::Values(WaitCase{"one_from_low", false, 1, "010"},
                                           WaitCase{"three_from_low", false, 3, "0101010"},
                                           WaitCase{"one_entered_high", true, 1, "10"},
                                           WaitCase{"three_entered_high", true, 3, "101010"}),
                         ::testing::PrintToStringParamName());

TEST(RefreshWaitTimeTest, ThreePeriodsLastThreeTogglePeriods) {
    const uint64_t start = start_at_level(false, 1000);
    SimPc pc(starting_at(start));
    platform_install(pc);
    hw_refresh_wait(3);
    // From 1 us into a low level, the third fall is three periods on.
    const uint64_t third_fall = start - 1000 + 3 * period_ns;
    EXPECT_GE(pc.now_ns(), third_fall);
    EXPECT_LT(pc.now_ns(), third_fall + 2 * pc.config().costs.port_access_ns);
}

TEST(RefreshWaitTimeTest, CountZeroReturnsAtOnce) {
    SimPc pc;
    platform_install(pc);
    hw_refresh_wait(0);
    EXPECT_TRUE(pc.calls().empty());
}

TEST(RefreshWaitTimeTest, StoppedToggleEndsTheWaitAtEitherLevel) {
    for (const bool high : {false, true}) {
        SimPc pc(starting_at(start_at_level(high, 1000)));
        pc.port_b().set_refresh_running(false);
        const RunResult result = run_routine(pc, [] { hw_refresh_wait(2); });
        EXPECT_FALSE(result.stalled) << high;
        const std::string bits = toggle_reads(pc);
        EXPECT_EQ(runs(bits), high ? "1" : "0");
    }
}

struct TickCase {
    const char* name;
    uint64_t start_ns;
    uint32_t ticks;
    uint8_t midnight_flag;
};

class TickCountTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickCountTest, ReadsTheDataAreaDwordInOneAccess) {
    SimPc pc(starting_at(GetParam().start_ns));
    platform_install(pc);
    EXPECT_EQ(hw_tick_count(), GetParam().ticks);
    ASSERT_EQ(pc.calls().size(), 1u);
    EXPECT_EQ(pc.calls()[0].op, Op::bda_dword);
    EXPECT_EQ(pc.calls()[0].args[0], 0x6C);
    EXPECT_EQ(pc.bda_byte(0x70), GetParam().midnight_flag);   // neither read nor reset
}

INSTANTIATE_TEST_SUITE_P(
    Times, TickCountTest,
    ::testing::Values(TickCase{"ten_o_clock", local_ns(2025, 6, 14, 10, 0, 0), 655434, 0},
                      TickCase{"first_tick", local_ns(2025, 6, 14, 0, 0, 0, 60 * ns_per_ms), 1, 0},
                      TickCase{"past_the_wrap", local_ns(2025, 6, 14, 23, 59, 59, 900 * ns_per_ms), 0, 1}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace rmkit::sim::testing
