/*
 * Checks how Keyboard turns terminal bytes into BIOS key words, with the scan code in the high
 * byte and the character in the low byte. A test scripts reads and poll errors in a FakeOs, calls
 * pump to take them in, then empties the queue with drain and compares the words. Order matters: a
 * step has to be pushed before the pump that is to read it.
 */
#include "platform/host/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::FakeOs;
using testing::Step;

constexpr int tty_fd = 5;
constexpr int idle_wait_ms = 10;

// Pops until the queue is empty, so a later call returns only keys queued since.
std::vector<uint16_t> drain(Keyboard& keyboard) {
    std::vector<uint16_t> keys;
    while (!keyboard.queue().empty()) keys.push_back(keyboard.queue().pop().value);
    return keys;
}

TEST(Keyboard, QueuesTheKeysOfOneRead) {
    FakeOs os;
    os.reads.push_back(Step{"a\x1b[A"});
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    EXPECT_EQ(keyboard.pump(idle_wait_ms), Keyboard::Outcome::waited);
    // 'a' is scan code 1Eh with character 61h; the Up arrow is 48h with character 0.
    EXPECT_EQ(drain(keyboard), (std::vector<uint16_t>{0x1E61, 0x4800}));
}

TEST(Keyboard, LoneEscIsTheEscKeyAfterTheEscTimeout) {
    FakeOs os;
    os.reads.push_back(Step{"\x1b"});
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    keyboard.pump(Keyboard::wait_forever);
    // An ESC may begin a longer sequence, so it is held back and not queued yet.
    EXPECT_TRUE(keyboard.queue().empty());
    keyboard.pump(Keyboard::wait_forever);
    // The held ESC replaces the endless second wait with the short one; otherwise the key would
    // stay hidden until another was typed.
    EXPECT_EQ(os.poll_timeouts, (std::vector<int>{Keyboard::wait_forever, Keyboard::esc_timeout_ms}));
    EXPECT_EQ(drain(keyboard), (std::vector<uint16_t>{0x011B}));
}

TEST(Keyboard, SequenceSplitOverReadsIsOneKey) {
    FakeOs os;
    os.reads.push_back(Step{"\x1b["});
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    keyboard.pump(idle_wait_ms);
    os.reads.push_back(Step{"B"});
    keyboard.pump(idle_wait_ms);
    EXPECT_EQ(drain(keyboard), (std::vector<uint16_t>{0x5000}));
}

TEST(Keyboard, FullQueueDropsFurtherKeysAsTheBiosDoes) {
    FakeOs os;
    os.reads.push_back(Step{"abcdefghijklmnopqrst"});
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    keyboard.pump(idle_wait_ms);
    const std::vector<uint16_t> keys = drain(keyboard);
    // Twenty letters arrive and fifteen stay, 'a' to 'o'; 'p' to 't' are lost. The size is
    // asserted because front and back need a vector that is not empty.
    ASSERT_EQ(keys.size(), devices::KeyQueue::capacity);
    EXPECT_EQ(keys.front(), 0x1E61);
    EXPECT_EQ(keys.back(), 0x186F);   // 'o', the fifteenth
}

struct EndCase {
    const char* name;
    Step read;
    Keyboard::Outcome outcome;
};

const EndCase end_cases[] = {
    {"end_of_file", Step{""}, Keyboard::Outcome::terminal_gone},   // a read of 0 bytes
    {"io_error", Step::fail(EIO), Keyboard::Outcome::terminal_gone},
    {"no_device", Step::fail(ENXIO), Keyboard::Outcome::terminal_gone},
    {"bad_descriptor", Step::fail(EBADF), Keyboard::Outcome::terminal_gone},
    {"interrupted", Step::fail(EINTR), Keyboard::Outcome::waited},
    {"would_block", Step::fail(EAGAIN), Keyboard::Outcome::waited},
};

class KeyboardEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(KeyboardEnd, VanishedTerminalIsReportedOtherErrorsWaitAgain) {
    FakeOs os;
    os.reads.push_back(GetParam().read);
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    EXPECT_EQ(keyboard.pump(idle_wait_ms), GetParam().outcome);
    EXPECT_TRUE(keyboard.queue().empty());
}

INSTANTIATE_TEST_SUITE_P(Reads, KeyboardEnd, ::testing::ValuesIn(end_cases),
                         rmkit::testing::case_name);

TEST(Keyboard, InterruptedWaitQueuesNothing) {
    FakeOs os;
    os.poll_errors.push_back(EINTR);
    os.reads.push_back(Step{"a"});
    devices::KeyQueue queue;
    Keyboard keyboard(os, tty_fd, queue);
    // The failed poll ends this pump before the scripted read is used, so the next pump still
    // finds the 'a'.
    EXPECT_EQ(keyboard.pump(idle_wait_ms), Keyboard::Outcome::waited);
    EXPECT_TRUE(keyboard.queue().empty());
    keyboard.pump(idle_wait_ms);
    EXPECT_EQ(drain(keyboard), (std::vector<uint16_t>{0x1E61}));
}

}  // namespace
}  // namespace rmkit::host
