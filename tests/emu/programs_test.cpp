// Every DOS program of the tree on the CPU emulator, each held against the
// simulated PC's run of its source: the same bytes and the same calls of the
// services a binary can be seen to ask for, in the same order.
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "examples.h"
#include <rmkit/platform/sim/call_text.h>
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/screen/page_text.h>
#include <rmkit/platform/sim/sim_pc.h>
#include "common/case_name.h"
#include "common/last_line_numbers.h"
#include "common/goodbye/goodbye.h"
#include "conformance/conformance.h"
#include "dos/runtime_expected.h"
#include "dos/sim_reference.h"
#include "dos/typed_lines.h"
#include "emu/programs/colours.h"

namespace rmkit::dostest {
namespace {

using emu::ComRun;
using rmkit::testing::PrintTo;
using emu::RunEnd;

std::string program_path(const std::string& name) { return std::string(RMKIT_DOS_DIR) + "/" + name; }

// The screens the tests expect, as rmkit-run --screen writes them.
std::filesystem::path screens_dir() { return std::filesystem::path(RMKIT_TESTS_DIR) / "emu" / "screens"; }

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> texts_of(const std::vector<sim::Call>& calls) {
    std::vector<std::string> texts;
    for (const sim::Call& call : calls) texts.push_back(sim::call_text(call));
    return texts;
}

// A source whose entry function returns is a binary whose start-up then
// ends through DOS with status 0.
std::vector<std::string> source_texts(const std::vector<sim::Call>& source,
                                      const std::optional<uint8_t>& status) {
    std::vector<std::string> texts = texts_of(emu::observable_calls(source));
    if (!status) texts.push_back("terminate 0000");
    return texts;
}

// A run whose course depends on time: the binary's instructions take
// virtual time the source's calls do not, so it reads other times and
// polls a wait more or fewer times. Kept: each call without the result of
// a read of the clock chip, the refresh toggle or the tick count, and one
// turn of each run of repeated turns of a loop of up to four calls.
std::vector<std::string> timeless(const std::vector<std::string>& texts) {
    std::vector<std::string> kept;
    for (std::string text : texts) {
        if (text.rfind("port_in", 0) == 0 || text.rfind("bda_dword", 0) == 0)
            text = text.substr(0, text.find(" ->"));
        kept.push_back(std::move(text));
    }
    std::vector<std::string> collapsed;
    for (size_t at = 0; at < kept.size();) {
        bool repeated = false;
        for (size_t turn = 1; turn <= 4 && !repeated; ++turn) {
            repeated = collapsed.size() >= turn && at + turn <= kept.size() &&
                       std::equal(collapsed.end() - static_cast<ptrdiff_t>(turn), collapsed.end(),
                                  kept.begin() + static_cast<ptrdiff_t>(at));
            if (repeated) at += turn;
        }
        if (!repeated) collapsed.push_back(kept[at++]);
    }
    return collapsed;
}

// The binary's calls against those of the source a binary shows, with the
// first that differs and its neighbours.
::testing::AssertionResult same_calls(const ComRun& binary, const SimRun& source,
                                      bool timed = false) {
    std::vector<std::string> got = texts_of(binary.calls);
    std::vector<std::string> wanted = source_texts(source.calls, source.exit_status);
    if (timed) {
        got = timeless(got);
        wanted = timeless(wanted);
    }
    if (got == wanted) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < wanted.size() && got[at] == wanted[at]) ++at;
    auto failure = ::testing::AssertionFailure();
    failure << got.size() << " calls against " << wanted.size() << "; call " << at << " differs:";
    for (size_t i = at < 3 ? 0 : at - 3; i < at + 3; ++i) {
        failure << "\n  " << (i < got.size() ? got[i] : "(none)") << "  |  "
                << (i < wanted.size() ? wanted[i] : "(none)");
    }
    return failure;
}

// The data segment a dump line starts with: "DDDD:0000".
uint16_t segment_shown(const std::string& output, size_t at = 0) {
    return static_cast<uint16_t>(std::stoul(output.substr(at, 4), nullptr, 16));
}

ComRun run_program(const std::string& name, sim::SimPc& pc) {
    const ComRun run = emu::run_com(program_path(name), pc);
    EXPECT_EQ(run.message, "") << name;
    return run;
}

// The same bytes as the host's and the simulated PC's runs of the source
// (tests/host): the global's destructor writes after the entry has returned.
TEST(EmuGlobals, DestructorWritesAfterTheEntryReturns) {
    sim::SimPc pc;
    const ComRun run = run_program("GOODBYE.COM", pc);
    EXPECT_EQ(run.out, goodbye_output);
    EXPECT_EQ(run.exit_status, 0);
}

// The filter reads a redirected file line by line, across the reads that
// take several lines at once.
TEST(EmuLines, SameBytesAsTheSimulatedPc) {
    const std::string file = "one\r\ntwo\n" + std::string(150, 'x') + "\r\nlast";
    sim::SimPc source;
    source.redirected_input(file);
    sim::run_program(source, lines_main);
    sim::SimPc pc;
    pc.redirected_input(file);
    const ComRun run = run_program("LINES.COM", pc);
    EXPECT_EQ(run.out, source.handle_output(stdout_handle));
    EXPECT_EQ(run.out.rfind("1: one\r\n2: two\r\n3> xxx", 0), 0u) << run.out;
}

// A standard input that fails after its lines: the lines, then one line on
// standard error with DOS's code and the filter's own status, as the source
// gives them on the simulated PC.
TEST(EmuLines, ReadErrorEndsWithOneLineAndItsStatus) {
    const std::string file = "one\r\ntwo";
    sim::SimPc source;
    source.redirected_input(file);
    source.input_fails(dos_error_read_fault);
    const sim::RunResult ran = sim::run_program(source, lines_main);
    sim::SimPc pc;
    pc.redirected_input(file);
    pc.input_fails(dos_error_read_fault);
    const ComRun run = run_program("LINES.COM", pc);
    EXPECT_EQ(run.out, "1: one\r\n2: two\r\n");
    EXPECT_EQ(run.err, "lines: cannot read standard input: DOS error 30\r\n");
    EXPECT_EQ(run.exit_status, lines_read_error);
    EXPECT_EQ(ran.exit_status, lines_read_error);
    EXPECT_EQ(run.out, source.handle_output(stdout_handle));
    EXPECT_EQ(run.err, source.handle_output(stderr_handle));
}

// The count is 32 bits: line 4,294,967,295 is the last numbered, and the
// line after it stops the filter with its own status and one line on
// standard error, before any of it is written, as on the host (a build that
// numbers its first line 4,294,967,294).
TEST(EmuLines, StopsAfterTheLastNumberThirtyTwoBitsHold) {
    for (const testing::LastNumbersCase& c : testing::last_numbers_cases) {
        sim::SimPc pc;
        pc.redirected_input(c.input);
        const ComRun run = run_program("LINESEND.COM", pc);
        EXPECT_EQ(run.exit_status, c.status) << c.input;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, testing::last_numbers_err(c));
    }
}

struct LastKey {
    const char* name;
    KeyCode key;
};
void PrintTo(const LastKey& key, std::ostream* out) { *out << key.name; }

const LastKey last_keys[] = {
    {"Letter", KeyCode::of(0x10, 'q')},
    {"Escape", KeyCode::of(0x01, 0x1B)},
    {"Enter", KeyCode::of(0x1C, 0x0D)},
    {"F1", KeyCode::of(0x3B, 0x00)},
};

class EmuPager : public ::testing::TestWithParam<LastKey> {};

TEST_P(EmuPager, SameBytesStatusAndCallsAsTheSimulatedPc) {
    std::vector<KeyCode> keys(6, KeyCode::of(0x39, ' '));
    keys.push_back(GetParam().key);
    sim::SimPc pc;
    for (const KeyCode key : keys) pc.type_when_waited(key);
    const ComRun run = run_program("PAGER.COM", pc);
    ASSERT_EQ(run.out.size(), 9361u);
    const SimRun sim = sim_pager(segment_shown(run.out), keys);
    EXPECT_EQ(run.out, sim.output);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, sim.exit_status);
    EXPECT_EQ(run.exit_status, GetParam().key.character());
    EXPECT_TRUE(same_calls(run, sim));
    // The same last screen: the sixth screen scrolled up by the X.
    const std::string shown = screen::page_text(run.screen);
    EXPECT_EQ(shown, screen::page_text(sim.screen));
    const std::optional<std::string> differs = screen::page_difference(shown, file_text(screens_dir() / "pager_last.txt"));
    EXPECT_FALSE(differs) << *differs;
}

INSTANTIATE_TEST_SUITE_P(LastKey, EmuPager, ::testing::ValuesIn(last_keys),
                         [](const auto& info) { return std::string{info.param.name}; });

class EmuArgs : public ::testing::TestWithParam<TypedLine> {};

TEST_P(EmuArgs, SameBytesStatusAndCallsAsTheSimulatedPc) {
    sim::SimConfig config;
    config.command_line = GetParam().tail;
    sim::SimPc pc{config};
    const ComRun run = run_program("ARGS.COM", pc);
    const SimRun sim = sim_args(GetParam().tail);
    EXPECT_EQ(run.out, sim.output);
    EXPECT_EQ(run.exit_status, GetParam().words);
    EXPECT_EQ(run.exit_status, sim.exit_status);
    EXPECT_TRUE(same_calls(run, sim));
}

INSTANTIATE_TEST_SUITE_P(TypedLine, EmuArgs, ::testing::ValuesIn(typed_lines),
                         rmkit::testing::case_name);

TEST(EmuKeys, SameBytesAndCallsAsTheSimulatedPc) {
    const std::vector<KeyCode> keys = {KeyCode{0x1E61}, KeyCode{0x3B00}, KeyCode{0x4800},
                                       KeyCode{0x011B}};
    sim::SimPc pc;
    for (const KeyCode key : keys) pc.type_when_waited(key);
    const ComRun run = run_program("KEYS.COM", pc);
    const SimRun sim = sim_keys(keys);
    EXPECT_EQ(run.out, sim.output);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(same_calls(run, sim));
}

// The flags lines show the processor's own flags on the binary and the
// configured word on the simulated PC.
std::string without_flags(const std::string& output) {
    static const std::regex flags{"(OV|NV) (DN|UP) (EI|DI) (NG|PL) (ZR|NZ) (AC|NA) (PE|PO) (CY|NC) "};
    return std::regex_replace(output, flags, "<flags> ");
}

TEST(EmuSelfTest, SameBytesAndCallsAsTheSimulatedPc) {
    sim::SimPc pc;
    pc.redirected_input(conformance_input);
    const ComRun run = run_program("SELFTEST.COM", pc);
    ASSERT_EQ(run.out.rfind("data segment: ", 0), 0u) << run.out;
    const SimRun sim = sim_conformance(segment_shown(run.out, 14));
    EXPECT_EQ(without_flags(run.out), without_flags(sim.output));
    EXPECT_EQ(run.out.find(" FAIL"), std::string::npos) << run.out;
    EXPECT_TRUE(same_calls(run, sim, true));
}

class EmuRuntime : public ::testing::TestWithParam<std::tuple<std::string, RuntimeCase>> {};

// The runtime's own stack guard: the runner's check of the stack pointer,
// which would end the run first, is off.
TEST_P(EmuRuntime, OutputAndStatus) {
    const RuntimeCase& expected = std::get<1>(GetParam());
    sim::SimPc pc;
    pc.redirected_input(std::string(1, expected.letter));
    emu::ComOptions options;
    options.stack_bottom = 0;
    const ComRun run = emu::run_com(program_path(std::get<0>(GetParam()) + ".COM"), pc, options);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.out + run.err, expected.output);
    EXPECT_EQ(run.exit_status, expected.status);
}

// With the ELF's stack bottom, the runner ends a run that writes past the
// stack at the instruction that goes below it, before the runtime's guard
// is looked at; the other cases run as on DOS.
TEST_P(EmuRuntime, StackPointerBelowTheBottomEndsTheRun) {
    const RuntimeCase& expected = std::get<1>(GetParam());
    sim::SimPc pc;
    pc.redirected_input(std::string(1, expected.letter));
    const ComRun run = emu::run_com(program_path(std::get<0>(GetParam()) + ".COM"), pc);
    if (expected.output.find("stack overflow") == std::string::npos) {
        EXPECT_EQ(run.message, "");
        EXPECT_EQ(run.exit_status, expected.status);
        return;
    }
    EXPECT_EQ(run.fault, emu::Fault::stack_overflow);
    EXPECT_EQ(emu::exit_status_of(run), emu::status_stack_overflow);
    EXPECT_FALSE(run.exit_status.has_value());
    const std::regex named{"stack overflow at 0192:[0-9A-F]{4} in rmkit::dostest::\\(anonymous "
                           "namespace\\)::(fill_stack\\(bool\\)|recurse\\(unsigned short, unsigned char "
                           "volatile\\*, bool\\))"};
    EXPECT_TRUE(std::regex_search(run.message, named)) << run.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, EmuRuntime,
                         ::testing::Combine(::testing::ValuesIn(runtime_programs),
                                            ::testing::ValuesIn(runtime_cases())),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

// Divisions the processor refuses reach the runtime's divide-error handler,
// which names the division.
class EmuDivideError : public ::testing::TestWithParam<std::tuple<std::string, char>> {};

TEST_P(EmuDivideError, ReportsTheDivisionAndEndsWithAbortStatus) {
    sim::SimPc pc;
    pc.redirected_input(std::string(1, std::get<1>(GetParam())));
    const ComRun run = run_program(std::get<0>(GetParam()) + ".COM", pc);
    EXPECT_TRUE(divide_reported(std::get<1>(GetParam()), run.out + run.err)) << run.out + run.err;
    EXPECT_EQ(run.exit_status, abort_status) << run.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, EmuDivideError,
                         ::testing::Combine(::testing::ValuesIn(runtime_programs),
                                            ::testing::ValuesIn(divide_letters)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param);
                         });

// The start-up clears the data block, which the file does not carry but for
// its texts, and copies those in, whatever the memory held before.
TEST(EmuBlockTail, IsFreshAtEntryOnDirtyMemory) {
    sim::SimPc pc;
    for (uint32_t offset = 0; offset < pc::segment_bytes; ++offset)
        pc.memory().write(SegAddr{0x0192, static_cast<uint16_t>(offset)}, 0xFF);
    const ComRun run = run_program("BLKTAIL.COM", pc);
    EXPECT_EQ(run.out.substr(4), " fresh");
    EXPECT_EQ(run.end, RunEnd::terminated);
}

// The smallest programs, which link no more than they use: they still start,
// write and end.
TEST(EmuSmallest, EmptyProgramEndsWithStatusZero) {
    sim::SimPc pc;
    const ComRun run = run_program("EMPTY.COM", pc);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(EmuSmallest, OneTextProgramWritesItsText) {
    sim::SimPc pc;
    const ComRun run = run_program("ONETEXT.COM", pc);
    EXPECT_EQ(run.out, "rmkit\r\n");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, 0);
}

// The clock's loop runs at the binary's speed, so the readings repeat a
// different number of times; each is a reading of the same clock.
TEST(EmuClock, ShowsTheSimulatedPcsDateAndTimeUntilAKey) {
    sim::SimPc pc;
    pc.type_at(pc.now_ns() + 3 * sim::ns_per_second, KeyCode::of(0x39, ' '));
    const ComRun run = run_program("CLOCK.COM", pc);
    EXPECT_EQ(run.exit_status, 0);
    const std::regex reading{"Date   2025-06-14Time   09:2[67]:[0-5]\\d"};
    EXPECT_TRUE(std::regex_search(run.out, reading)) << run.out.substr(0, 200);
    EXPECT_NE(run.out.find("Time   09:26:56"), std::string::npos);
}

// The clock reads the clock chip between its looks at the keyboard: a key
// typed when it waits still reaches it at its second empty look, and the
// source's run makes the same calls.
TEST(EmuClock, TakesTheWaitedKeyAtItsSecondEmptyLook) {
    const KeyCode key_q = KeyCode::of(0x10, 'q');
    sim::SimPc pc;
    const uint64_t start_ns = pc.now_ns();
    pc.type_when_waited(key_q);
    const ComRun run = run_program("CLOCK.COM", pc);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_LT(pc.now_ns() - start_ns, sim::ns_per_second / 10);
    const auto reads = std::count_if(run.calls.begin(), run.calls.end(),
                                     [](const sim::Call& call) { return call.op == sim::Op::key_read; });
    EXPECT_EQ(reads, 1);

    sim::SimPc source;
    source.type_when_waited(key_q);
    const sim::RunResult result = sim::run_program(source, clock_main);
    EXPECT_TRUE(same_calls(run, SimRun{source.output(), result.exit_status, source.calls(), source.screen()}, true));
    // The same screen but for the tick count, which the binary reads later.
    const std::regex ticks{"Ticks  [0-9]+"};
    const std::string shown = std::regex_replace(screen::page_text(run.screen), ticks, "Ticks  N");
    EXPECT_EQ(shown, std::regex_replace(screen::page_text(source.screen()), ticks, "Ticks  N"));
    const std::optional<std::string> differs = screen::page_difference(shown, file_text(screens_dir() / "clock.txt"));
    EXPECT_FALSE(differs) << *differs;
}

// A program that writes video memory through the toolkit: its binary's
// stores give the screen its source's calls give, every cell in its
// colours, with the same calls a binary shows and the screen the test file
// holds.
TEST(EmuColours, WritesVideoMemoryAsItsSourceDoes) {
    sim::SimPc source;
    const sim::RunResult result = sim::run_program(source, colours_main);
    sim::SimPc pc;
    const ComRun run = run_program("COLOURS.COM", pc);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(same_calls(run, SimRun{source.output(), result.exit_status, source.calls(), source.screen()}));
    for (uint8_t row = 0; row < run.screen.rows(); ++row)
        for (uint8_t column = 0; column < devices::TextScreen::columns; ++column)
            ASSERT_EQ(run.screen.cell(row, column), source.screen().cell(row, column)) << int{row} << "," << int{column};
    EXPECT_EQ(run.screen.cursor_row(), source.screen().cursor_row());
    EXPECT_EQ(run.screen.cursor_column(), source.screen().cursor_column());
    EXPECT_EQ(run.screen.cell(2, 14), (devices::Cell{0xDB, 0x0E}));
    const std::optional<std::string> differs =
        screen::page_difference(screen::page_text(source.screen()), file_text(screens_dir() / "colours.txt"));
    EXPECT_FALSE(differs) << *differs;
}

}  // namespace
}  // namespace rmkit::dostest

namespace rmkit::dostest {
namespace {

const emu::FunctionCount* function_named(const ComRun& run, const std::string& prefix) {
    for (const emu::FunctionCount& f : run.functions)
        if (f.name.rfind(prefix, 0) == 0) return &f;
    return nullptr;
}

// Instruction counts from the ELF image kept next to the .COM: every
// instruction in one function or outside all, each call's callees within
// it, and the same counts on every run.
TEST(EmuCounts, CountsPerFunctionAddUpAndRepeatExactly) {
    emu::ComOptions options;
    options.symbols = program_path("PAGER.elf");
    auto run_once = [&] {
        sim::SimPc pc;
        for (int i = 0; i < 7; ++i) pc.type_when_waited(KeyCode::of(0x39, ' '));
        return emu::run_com(program_path("PAGER.COM"), pc, options);
    };
    const ComRun run = run_once();
    uint64_t itself = 0;
    for (const emu::FunctionCount& f : run.functions) itself += f.instructions;
    EXPECT_EQ(itself, run.instructions);
    // The link inlines the pager into the start-up's dos_start, which the
    // entry in assembly calls; every instruction is within the entry's count.
    const emu::FunctionCount* entry = function_named(run, "_start");
    const emu::FunctionCount* program = function_named(run, "dos_start");
    const emu::FunctionCount* key = function_named(run, "rmkit::con_wait_key(");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->entries, 7u);  // one per key
    EXPECT_GT(program->inclusive, program->instructions);
    EXPECT_GT(program->inclusive, key->inclusive);
    EXPECT_LT(program->inclusive, entry->inclusive);
    EXPECT_EQ(entry->inclusive, run.instructions);

    const ComRun again = run_once();
    EXPECT_EQ(again.instructions, run.instructions);
    ASSERT_EQ(again.functions.size(), run.functions.size());
    for (size_t i = 0; i < run.functions.size(); ++i) {
        EXPECT_EQ(again.functions[i].name, run.functions[i].name);
        EXPECT_EQ(again.functions[i].inclusive, run.functions[i].inclusive);
    }
}

}  // namespace
}  // namespace rmkit::dostest
