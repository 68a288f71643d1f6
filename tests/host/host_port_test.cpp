// The host port's PC services, with standard output on a scripted OS.
#include <rmkit/platform/host/host_port.h>

#include <gtest/gtest.h>
#include <time.h>

#include <string>
#include <vector>

#include <rmkit/clock/cmos.h>
#include <rmkit/console/console.h>
#include <rmkit/data/data_block.h>
#include "tests/host/fake_os.h"

namespace rmkit::host {
namespace {

using testing::FakeOs;

// A port whose standard output and input are no terminal and which has no
// keyboard terminal (the scripted open fails).
struct Host {
    FakeOs os;
    HostPort port;

    Host() : os(redirected()), port(os) {
        port.start(false);
        platform_install(port);
    }
    static FakeOs redirected() {
        FakeOs os;
        os.terminal = false;
        return os;
    }
};

TEST(HostPort, CharactersAndTextsKeepTheirOrderAndWaitForAFlush) {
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
    EXPECT_EQ(host.os.write_fds, (std::vector<int>{1, 2}));
}

TEST(HostPort, StandardInputReadFlushesOutputFirst) {
    Host host;
    host.os.reads.push_back(testing::Step{"typed\r\n"});
    con_write_text("prompt");
    char line[16] = {};
    EXPECT_EQ(con_read_line(line, sizeof line), 7);
    EXPECT_EQ(host.os.written, "prompt");
    EXPECT_STREQ(line, "typed");
}

TEST(HostPort, DataBlockIsLiveAtItsSegment) {
    Host host;
    data_block_reset();
    EXPECT_EQ(host.port.data_segment(), 0x1234);
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1234, 0xA9}), '0');   // hex_digits
    data_block.work_area[5] = 0x5A;
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1234, 5}), 0x5A);
    EXPECT_EQ(host.port.mem_byte(SegAddr{0x1230, 0x45}), 0x5A) << "the same byte, another segment";
    data_block_reset();
}

TEST(HostPort, UnansweredPortsReadFF) {
    Host host;
    for (const uint16_t port : {0x60, 0x70, 0x80, 0x3DA}) {
        EXPECT_EQ(host.port.port_in(port), 0xFF) << port;
    }
}

TEST(HostPort, CmosStatusRegistersHoldTheirPcDefaults) {
    Host host;
    constexpr uint8_t uip = 0x80;
    const struct {
        uint8_t index;
        uint8_t value;
        uint8_t mask;
    } registers[] = {{0x0A, 0x26, static_cast<uint8_t>(~uip)}, {0x0B, 0x02, 0xFF}, {0x0D, 0x80, 0xFF}};
    for (const auto& reg : registers) {
        EXPECT_EQ(hw_read_cmos(reg.index) & reg.mask, reg.value) << int{reg.index};
    }
}

uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | value % 10); }

TEST(HostPort, CmosDateIsTheLocalDate) {
    Host host;
    const time_t before = time(nullptr);
    const uint16_t day = hw_read_cmos(0x07);
    const uint16_t month = hw_read_cmos(0x88);
    const uint16_t year = hw_read_cmos(0x89);
    tm local{};
    localtime_r(&before, &local);
    // Read right after midnight the date may already be the next one.
    const bool same_day = day == bcd(local.tm_mday);
    EXPECT_TRUE(same_day || local.tm_hour == 23) << std::hex << day;
    if (!same_day) return;
    EXPECT_EQ(month, bcd(local.tm_mon + 1));
    EXPECT_EQ(year, bcd(local.tm_year % 100));
}

// BIOS ticks since local midnight at this moment.
double ticks_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           now.tv_nsec / 1e9;
    return seconds * 1193182.0 / 65536.0;
}

TEST(HostPort, TickCountFollowsLocalTime) {
    Host host;
    const double before = ticks_since_midnight();
    const uint32_t ticks = host.port.bda_dword(0x6C);
    const double after = ticks_since_midnight();
    if (after < before) GTEST_SKIP() << "midnight passed";
    EXPECT_GE(ticks + 1.0, before);
    EXPECT_LE(ticks, after + 1.0);
    EXPECT_EQ(host.port.bda_byte(0x6C), static_cast<uint8_t>(host.port.bda_dword(0x6C)));
}

TEST(HostPort, CursorBytesReportTheCursorSet) {
    Host host;
    host.port.cursor_set(0, 12, 34);
    EXPECT_EQ(host.port.bda_byte(0x51), 12);
    EXPECT_EQ(host.port.bda_byte(0x50), 34);
    EXPECT_EQ(host.os.written, "") << "no terminal to draw on: standard output stays clean";
}

TEST(HostPort, FlagsHoldTheAlwaysSetBitAndInterruptsOn) {
    Host host;
    constexpr uint16_t always_set = 0x0002;
    constexpr uint16_t interrupt_enable = 0x0200;
    EXPECT_EQ(host.port.flags_word() & (always_set | interrupt_enable), always_set | interrupt_enable);
}

}  // namespace
}  // namespace rmkit::host
