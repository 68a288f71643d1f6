// PAGER.COM in DOSBox with seven keys typed, each when it waits. The output must be the simulated PC's run byte for byte, with the
// same data segment, and the exit status the last key's character code.
#include <gtest/gtest.h>
#include <stdint.h>

#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "dos/dosbox_run.h"
#include "dos/emulator_run.h"
#include "dos/sim_reference.h"
#include "dos/typed_run.h"

namespace rmkit::dostest {
namespace {

constexpr size_t pager_output_bytes = 9361;
constexpr int screens = 6;
constexpr KeyCode space_key = KeyCode::of(0x39, ' ');

struct LastKey {
    const char* test_name;
    KeyCode bios_key;
    int exit_status;
};

void PrintTo(const LastKey& key, std::ostream* out) { *out << key.test_name; }

// The emulator ends the pager with each kind of key (tests/emu); DOSBox
// checks one.
const LastKey last_keys[] = {
    {"Letter", KeyCode::of(0x10, 'q'), 'q'},
};

class DosPager : public ::testing::TestWithParam<LastKey> {
protected:
    void SetUp() override {
        if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    }
};

TEST_P(DosPager, PagesTheBlockAndEndsWithTheLastKeysCharacterCode) {
    const LastKey& last = GetParam();
    std::vector<KeyCode> keys(screens, space_key);
    keys.push_back(last.bios_key);
    const TypedRun run = run_typed("PAGER.COM", keys);
    ASSERT_EQ(run.problem, "");
    ASSERT_EQ(run.output.size(), pager_output_bytes);
    // The first dump line starts with the data segment: "DDDD:0000".
    ASSERT_EQ(run.output.substr(4, 6), ":0000 ");
    const auto segment = static_cast<uint16_t>(std::stoul(run.output.substr(0, 4), nullptr, 16));
    EXPECT_EQ(run.output, sim_pager(segment, keys).output);
    EXPECT_EQ(run.status, last.exit_status);
    // DOSBox loads the program a little later or earlier than the
    // emulator's default with the size of the environment its shell hands
    // on; loaded where DOSBox loaded it, the emulator gives DOSBox's bytes.
    const std::optional<EmulatorRun> at_default = emulator_run("PAGER.COM", "", keys);
    if (!at_default) return;
    ASSERT_EQ(at_default->message, "");
    const int shift = segment - std::stoi(at_default->output.substr(0, 4), nullptr, 16);
    const std::optional<EmulatorRun> emulator = emulator_run("PAGER.COM", "", keys, shift);
    ASSERT_TRUE(emulator);
    EXPECT_EQ(emulator->message, "");
    EXPECT_EQ(emulator->output, run.output);
    EXPECT_EQ(emulator->status, run.status);
}

INSTANTIATE_TEST_SUITE_P(LastKey, DosPager, ::testing::ValuesIn(last_keys),
                         [](const auto& info) { return std::string{info.param.test_name}; });

}  // namespace
}  // namespace rmkit::dostest
