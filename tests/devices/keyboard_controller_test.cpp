// The keyboard controller as the machine's ports show it: the scan code of
// the last key to reach the queue at 60h, the output buffer full at 64h
// while a key waits, writes taking no effect.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include <rmkit/platform/devices/pc_machine.h>
#include <rmkit/platform/devices/virtual_clock.h>
#include <rmkit/platform/pc_map.h>
#include "common/case_name.h"
#include "common/test_time.h"

namespace rmkit::devices::testing {
namespace {

using rmkit::testing::local_ns;
using rmkit::testing::PrintTo;

constexpr KeyCode key_a = KeyCode::of(0x1E, 'a');
constexpr KeyCode key_enter = KeyCode::of(0x1C, '\r');
constexpr KeyCode key_f1 = KeyCode::of(0x3B, 0);

struct ControllerCase {
    const char* name;
    std::vector<KeyCode> typed;
    size_t taken;   // keys the program has read from the queue
    uint8_t data;
    uint8_t status;
};

class KeyboardControllerTest : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(KeyboardControllerTest, ShowsTheLastKeyAndWhetherOneWaits) {
    VirtualClock clock(local_ns(2025, 6, 14, 10, 20, 30));
    PcMachine machine(clock);
    for (const KeyCode key : GetParam().typed) machine.keys().push(key);
    for (size_t i = 0; i < GetParam().taken; ++i) machine.keys().pop();
    // Commands and data written change nothing read.
    for (const uint8_t written : {uint8_t{0xAA}, uint8_t{0xD0}, uint8_t{0xFF}}) {
        SCOPED_TRACE(written);
        EXPECT_EQ(machine.port_in(pc::keyboard_data_port), GetParam().data);
        EXPECT_EQ(machine.port_in(pc::keyboard_status_port), GetParam().status);
        EXPECT_EQ(machine.port_in(pc::keyboard_status_port) & kbc::status_input_full, 0);
        machine.port_out(pc::keyboard_status_port, written);
        machine.port_out(pc::keyboard_data_port, written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardControllerTest,
    ::testing::Values(ControllerCase{"no_key_yet", {}, 0, 0x00, 0},
                      ControllerCase{"one_key_waiting", {key_a}, 0, 0x1E, kbc::status_output_full},
                      // The newest key, though older ones wait before it.
                      ControllerCase{"keys_waiting", {key_a, key_f1}, 0, 0x3B, kbc::status_output_full},
                      ControllerCase{"some_taken", {key_a, key_f1, key_enter}, 2, 0x1C, kbc::status_output_full},
                      // The key read stays at the data port; none waits.
                      ControllerCase{"all_taken", {key_a, key_enter}, 2, 0x1C, 0},
                      // A key that finds the queue full was still the last sent.
                      ControllerCase{"dropped_when_full",
                                     [] {
                                         std::vector<KeyCode> keys(KeyQueue::capacity, key_a);
                                         keys.push_back(key_f1);
                                         return keys;
                                     }(),
                                     KeyQueue::capacity, 0x3B, 0}),
    rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::devices::testing
