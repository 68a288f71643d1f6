// The port bus on its own and under the machine: decoding to offsets, the
// open bus where no device answers, ranges that may not overlap, and a device
// of a test's own added to the machine with one registration.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <rmkit/platform/cmos_registers.h>
#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/port_bus.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/pc_map.h>
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;

// Four registers that read back what was written to them, and a log of the
// offsets the device was reached at: "i0" for a read at offset 0, "o3" for a
// write at offset 3.
class Registers final : public PortDevice {
public:
    uint8_t in(uint16_t offset) override {
        seen.push_back("i" + std::to_string(offset));
        return held.at(offset);
    }
    void out(uint16_t offset, uint8_t value) override {
        seen.push_back("o" + std::to_string(offset));
        held.at(offset) = value;
    }

    std::array<uint8_t, 4> held{0xA0, 0xA1, 0xA2, 0xA3};
    std::vector<std::string> seen;
};

constexpr PortRange at_40h{0x40, 4};

TEST(PortBusTest, EachPortOfARangeReachesTheDeviceAtItsOffset) {
    PortBus bus;
    Registers device;
    bus.attach(at_40h, device);
    EXPECT_EQ(bus.in(0x40), 0xA0);
    EXPECT_EQ(bus.in(0x43), 0xA3);
    bus.out(0x42, 0x5A);
    EXPECT_EQ(bus.in(0x42), 0x5A);
    EXPECT_EQ(device.seen, (std::vector<std::string>{"i0", "i3", "o2", "i2"}));
}

// One device at two ranges apart, the second at offset 2: the port between
// them is not the device's.
TEST(PortBusTest, ADeviceWhosePortsLieApartKeepsItsOffsets) {
    PortBus bus;
    Registers device;
    bus.attach(PortRange{0x60, 1}, device);
    bus.attach(PortRange{0x64, 2}, device, 2);
    EXPECT_EQ(bus.in(0x60), 0xA0);
    EXPECT_EQ(bus.in(0x62), open_bus);
    EXPECT_EQ(bus.in(0x64), 0xA2);
    bus.out(0x65, 0x5A);
    EXPECT_EQ(device.seen, (std::vector<std::string>{"i0", "i2", "o3"}));
    EXPECT_EQ(device.held[3], 0x5A);
}

TEST(PortBusTest, PortsNoDeviceClaimsReadAsAnOpenBusAndTakeWritesWithoutEffect) {
    PortBus bus;
    Registers low;
    Registers high;
    bus.attach(at_40h, low);
    bus.attach(PortRange{0xFFFE, 2}, high);
    for (const uint16_t port : std::array<uint16_t, 5>{0x0000, 0x003F, 0x0044, 0x0061, 0xFFFD}) {
        bus.out(port, 0x00);
        EXPECT_EQ(bus.in(port), open_bus) << port;
    }
    EXPECT_TRUE(low.seen.empty());
    EXPECT_TRUE(high.seen.empty());
    EXPECT_EQ(bus.in(0xFFFF), 0xA1);
    EXPECT_EQ(PortBus{}.in(0x40), open_bus);
}

struct AttachCase {
    const char* name;
    PortRange range;
    bool accepted;
};

// Against a bus holding 40h-43h and 61h.
constexpr AttachCase attach_cases[] = {
    {"just_before", {0x3C, 4}, true},
    {"just_after", {0x44, 1}, true},
    {"between", {0x44, 0x1D}, true},
    {"last_port", {0xFFFF, 1}, true},
    {"over_the_first_port", {0x3F, 2}, false},
    {"over_the_last_port", {0x43, 2}, false},
    {"inside", {0x41, 1}, false},
    {"the_same", {0x40, 4}, false},
    {"around_both", {0x00, 0x100}, false},
    {"reaching_the_next", {0x44, 0x1E}, false},
    {"past_ffffh", {0xFFFF, 2}, false},
    {"no_ports", {0x50, 0}, false},
};

TEST(PortBusTest, ARangeIsRefusedWhereItOverlapsOneAttachedOrHoldsNoPortOrRunsPastFFFFh) {
    for (const AttachCase& c : attach_cases) {
        PortBus bus;
        Registers first;
        Registers second;
        Registers added;
        bus.attach(at_40h, first);
        bus.attach(PortRange{0x61, 1}, second);
        if (c.accepted) {
            EXPECT_NO_THROW(bus.attach(c.range, added)) << c.name;
            bus.out(c.range.first, 0x11);
            EXPECT_EQ(added.seen, std::vector<std::string>{"o0"}) << c.name;
        } else {
            EXPECT_THROW(bus.attach(c.range, added), std::invalid_argument) << c.name;
        }
        // The devices attached before answer as they did.
        EXPECT_EQ(bus.in(0x40), 0xA0) << c.name;
        EXPECT_EQ(bus.in(0x43), 0xA3) << c.name;
        EXPECT_EQ(bus.in(0x61), 0xA0) << c.name;
        EXPECT_EQ(first.seen.size() + second.seen.size(), 3u) << c.name;
    }
}

TEST(PortBusTest, TheRefusalNamesBothRanges) {
    PortBus bus;
    Registers first;
    Registers second;
    bus.attach(at_40h, first);
    try {
        bus.attach(PortRange{0x43, 2}, second);
        FAIL() << "attached over 43h";
    } catch (const std::invalid_argument& refused) {
        EXPECT_STREQ(refused.what(), "ports 43h-44h overlap the device at 40h-43h");
    }
}

TEST(PortBusTest, ADeviceAddedToTheMachineAnswersBesideItsOwn) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 20, 30));
    PcMachine machine(clock);
    Registers printer;   // where the first parallel port lies
    machine.ports().attach(PortRange{0x378, 2}, printer);
    machine.port_out(0x379, 0xB6);
    EXPECT_EQ(machine.port_in(0x378), 0xA0);
    EXPECT_EQ(printer.seen, (std::vector<std::string>{"o1", "i0"}));
    EXPECT_EQ(printer.held[1], 0xB6);
    machine.port_out(pc::cmos_index_port, pc::cmos::reg_minutes);
    EXPECT_EQ(machine.port_in(pc::cmos_data_port), 0x20);
    for (const uint16_t taken : {pc::system_control_b_port, pc::timer_control_port}) {
        EXPECT_THROW(machine.ports().attach(PortRange{taken, 1}, printer), std::invalid_argument) << taken;
    }
}

}  // namespace
}  // namespace rmkit::devices::testing
