// PAGER.COM in DOSBox as a person uses it: DOSBox's window on a virtual X
// display, seven keys typed into it, standard output redirected to a file and
// the exit status read back through ERRORLEVEL. The output must be the
// simulated PC's run byte for byte, with the same data segment.
#include <gtest/gtest.h>

#include <stdint.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/dos/dosbox_run.h"
#include "tests/dos/sim_reference.h"
#include "tests/dos/x_display.h"

namespace rmkit::dostest {
namespace {

constexpr size_t pager_output_bytes = 9361;
constexpr int screens = 6;
constexpr milliseconds start_limit{30'000};
constexpr milliseconds window_limit{15'000};
constexpr milliseconds end_limit{15'000};
// Keys typed while a screen is being written are dropped by the next wait,
// so each key waits until the screen before it is surely out.
constexpr milliseconds settle_time{1'000};
constexpr milliseconds between_keys{600};
// A key typed while a screen is still being written is dropped, as the
// pager documents; on a very slow machine that can happen all the same, and
// the pager then waits on: the last key is typed again, as a person would,
// a bounded number of times. Output and status are checked in full either way.
constexpr int last_key_retries = 3;

constexpr KeyCode space_key = KeyCode::of(0x39, ' ');

struct LastKey {
    const char* test_name;
    const char* x_name;
    KeyCode bios_key;
    int exit_status;
};

const LastKey last_keys[] = {
    {"Letter", "q", KeyCode::of(0x10, 'q'), 'q'},
    {"Escape", "Escape", KeyCode::of(0x01, 0x1B), 27},
    {"Enter", "Return", KeyCode::of(0x1C, 0x0D), 13},
    {"F1", "F1", KeyCode::of(0x3B, 0x00), 0},
};

void PrintTo(const LastKey& key, std::ostream* out) { *out << key.test_name; }

struct PagerRun {
    std::string problem;   // empty when the run went through
    std::string output;
    std::optional<int> status;
};

PagerRun failed(const char* problem) {
    PagerRun run;
    run.problem = problem;
    return run;
}

void pause_for(milliseconds time) { std::this_thread::sleep_for(time); }

PagerRun run_pager(const LastKey& last) {
    XDisplay display;
    if (display.name().empty()) return failed("Xvfb did not start");
    DosDrive drive;
    drive.copy_program("PAGER.COM");
    const auto config = drive.write_config(commands_keeping_status(drive, "PAGER.COM"));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, display.name())};
    if (!wait_until([&] { return drive.has(started_file); }, start_limit)) return failed("DOSBox did not start");
    const auto window = find_window(display.name(), "dosbox", window_limit);
    if (!window) return failed("no DOSBox window");
    pause_for(settle_time);
    for (int screen = 0; screen < screens; ++screen) {
        press_key(display.name(), *window, "space");
        pause_for(between_keys);
    }
    bool ended = false;
    for (int press = 0; press <= last_key_retries && !ended; ++press) {
        press_key(display.name(), *window, last.x_name);
        ended = dosbox.wait_for(end_limit);
    }
    if (!ended) return failed("the pager did not end");
    return {"", drive.read(out_file), read_status(drive)};
}

class DosPager : public ::testing::TestWithParam<LastKey> {
protected:
    void SetUp() override {
        const auto missing = missing_programs({"dosbox", "Xvfb", "xdotool"});
        if (!missing.empty()) GTEST_SKIP() << missing.front() << " is not installed";
    }
};

TEST_P(DosPager, PagesTheBlockAndEndsWithTheLastKeysCharacterCode) {
    const LastKey& last = GetParam();
    const PagerRun run = run_pager(last);
    ASSERT_EQ(run.problem, "");
    ASSERT_EQ(run.output.size(), pager_output_bytes);
    // The first dump line starts with the data segment: "DDDD:0000".
    ASSERT_EQ(run.output.substr(4, 6), ":0000 ");
    const auto segment = static_cast<uint16_t>(std::stoul(run.output.substr(0, 4), nullptr, 16));
    std::vector<KeyCode> keys(screens, space_key);
    keys.push_back(last.bios_key);
    EXPECT_EQ(run.output, sim_pager(segment, keys).output);
    EXPECT_EQ(run.status, last.exit_status);
}

INSTANTIATE_TEST_SUITE_P(LastKey, DosPager, ::testing::ValuesIn(last_keys),
                         [](const auto& info) { return std::string{info.param.test_name}; });

}  // namespace
}  // namespace rmkit::dostest
