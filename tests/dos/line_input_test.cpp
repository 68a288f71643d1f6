// LINEIN.COM in DOSBox and on the emulator: DOS's buffered line input
// echoes what it reads to standard output, redirected to a file here, and
// hands the program the line as edited, typed at the keyboard or read
// from a redirected standard input.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/dosbox_run.h"
#include "dos/emulator_run.h"
#include "dos/typed_run.h"

namespace rmkit::dostest {
namespace {

constexpr char program[] = "LINEIN.COM";
constexpr char input_file[] = "IN.TXT";

struct LineCase {
    const char* name;
    std::vector<KeyCode> keys;
    std::optional<std::string> stdin_bytes;
    std::string output;   // the echo, "|" and the line the buffer holds
    int status;           // the line's length
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

constexpr KeyCode backspace = KeyCode::of(0x0E, 0x08);
constexpr KeyCode enter = KeyCode::of(0x1C, 0x0D);
constexpr KeyCode key(uint8_t scan, char character) { return KeyCode::of(scan, static_cast<uint8_t>(character)); }

// The buffer has room for four characters; DOSBox waits for ever on a
// fifth, so no case types one.
const LineCase line_cases[] = {
    {"TypedWithABackspace", {key(0x23, 'h'), key(0x17, 'i'), backspace, key(0x18, 'o'), enter}, {},
     "hi\b \bo\r|ho", 2},
    {"TypedToTheBuffersRoom", {key(0x1E, 'a'), key(0x30, 'b'), key(0x2E, 'c'), key(0x20, 'd'), enter}, {},
     "abcd\r|abcd", 4},
    {"ReadFromAFile", {}, "ab\r\nz\r\n", "ab\r|ab", 2},
};

class DosLineInput : public ::testing::TestWithParam<LineCase> {};

TEST_P(DosLineInput, EchoesToStandardOutputAsDosDoes) {
    const LineCase& c = GetParam();
    if (const std::optional<EmulatorRun> emulator = emulator_run(program, "", c.keys, 0, c.stdin_bytes)) {
        EXPECT_EQ(emulator->message, "");
        EXPECT_EQ(emulator->output, c.output);
        EXPECT_EQ(emulator->status, c.status);
    }
    if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    TypedProgram typed{dos_program_dir() / program, "", {}};
    if (c.stdin_bytes) {
        typed.after_name = std::string(" < ") + input_file;
        typed.files.emplace_back(input_file, *c.stdin_bytes);
    }
    const TypedRun run = run_typed(typed, c.keys);
    ASSERT_EQ(run.problem, "");
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosLineInput, ::testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace rmkit::dostest
