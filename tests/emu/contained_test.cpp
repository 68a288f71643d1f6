// Runs contained in a process of their own: whatever the engine does there
// (a crash, an abort, its own messages, memory running away) ends the run
// with one line and the runner's status, and reaches neither this process
// nor its standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <rmkit/platform/emu/com_run.h>

#include "platform/emu/contained_run.h"

namespace rmkit::emu {
namespace {

using Bytes = std::vector<uint8_t>;

// What `action` writes to this process's standard error.
std::string standard_error_of(const std::function<void()>& action) {
    fflush(stderr);
    FILE* capture = tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    rewind(capture);
    for (int c; (c = fgetc(capture)) != EOF;) text += static_cast<char>(c);
    fclose(capture);
    return text;
}

struct Breakdown {
    const char* name;
    void (*action)();
    const char* how;
};

void PrintTo(const Breakdown& b, std::ostream* out) { *out << b.name; }

const Breakdown breakdowns[] = {
    {"Crash", [] { raise(SIGSEGV); }, " (Segmentation fault)"},
    {"AbortWithItsOwnMessage",
     [] {
         fputs("engine: fatal error\n", stderr);
         abort();
     },
     " (Aborted)"},
    {"Exit", [] { _exit(9); }, " (its process ended with status 9)"},
};

class ContainedBreakdown : public ::testing::TestWithParam<Breakdown> {};

TEST_P(ContainedBreakdown, EndsTheRunWithOneLineAndReachesNothingHere) {
    detail::ContainedRun result;
    const std::string error = standard_error_of([&] {
        result = detail::contained(
            [] {
                GetParam().action();
                return detail::ContainedRun{};
            },
            0x0192);
    });
    EXPECT_EQ(error, "");
    EXPECT_FALSE(result.machine);
    EXPECT_EQ(result.run.fault, Fault::emulator);
    EXPECT_EQ(exit_status_of(result.run), status_emulator_failed);
    EXPECT_EQ(result.run.message, std::string("the emulator failed at or after 0192:0100") + GetParam().how);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContainedBreakdown, ::testing::ValuesIn(breakdowns),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(Contained, ARefusedArgumentIsThrownHereAsItWasThere) {
    sim::SimPc pc;
    ComOptions options;
    options.psp_segment = 0x0010;   // its segment would hold page 0
    const Bytes image = {0xC3};
    EXPECT_THROW(run_com_image({image.data(), image.size()}, pc, options), std::invalid_argument);
}

// Encodings the engine aborts on while translating them, with a message of
// its own: the run ends as a processor exception, the simulated PC as it was.
TEST(Contained, AnEngineThatAbortsLeavesTheSimulatedPcAndStandardErrorAlone) {
    for (const Bytes& image : {Bytes{0x90, 0xFF, 0xD8}, Bytes{0x90, 0xFF, 0xE8}}) {
        sim::SimPc pc;
        ComRun run;
        EXPECT_EQ(standard_error_of([&] { run = run_com_image({image.data(), image.size()}, pc); }), "");
        EXPECT_EQ(run.message, "the emulator cannot translate the code at or after 0192:0100");
        EXPECT_TRUE(pc.calls().empty());
    }
}

// A machine set up by hand: the run is made once, in its own process, and
// the machine takes the state it left there. Standard input from a pipe is
// read there alone; a second run would find the pipe empty.
TEST(Contained, AMachineSetUpByHandTakesTheStateOfTheRunMadeOnce) {
    // Copies standard input to standard output in reads of 64 bytes, then ends.
    const Bytes copy = {0xB4, 0x3F, 0x31, 0xDB, 0xB9, 0x40, 0x00, 0xBA, 0x22, 0x01, 0xCD, 0x21,
                        0x72, 0x0F, 0x85, 0xC0, 0x74, 0x0B, 0x89, 0xC1, 0xB4, 0x40, 0xBB, 0x01,
                        0x00, 0xCD, 0x21, 0xEB, 0xE3, 0xB8, 0x00, 0x4C, 0xCD, 0x21};
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string input = "one\r\n" + std::string(100, 'x') + "\r\n";
    ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(ends[1]);
    sim::SimPc pc;
    pc.redirected_stream([&](uint8_t* storage, size_t count) -> std::optional<size_t> {
        const ssize_t got = read(ends[0], storage, count);
        if (got < 0) return std::nullopt;
        return static_cast<size_t>(got);
    });
    const uint64_t start_ns = pc.now_ns();
    const ComRun run = run_com_image({copy.data(), copy.size()}, pc);
    close(ends[0]);
    EXPECT_EQ(run.exit_status, std::optional<uint8_t>{0}) << run.message;
    EXPECT_EQ(run.out, input);
    EXPECT_EQ(pc.handle_output(stdout_handle), input);
    EXPECT_EQ(pc.calls().size(), run.calls.size());
    EXPECT_EQ(pc.exit_status(), std::optional<uint8_t>{0});
    EXPECT_TRUE(pc.standard_input().at_end());
    EXPECT_GT(pc.now_ns(), start_ns + run.instructions * ComOptions{}.ns_per_instruction);
}

// A host folder standing for drive C is written once, by the run in its own
// process, and an engine that aborts there leaves this process and its
// standard error alone.
TEST(Contained, AHostFolderIsWrittenOnceByTheContainedRun) {
    // Opens LOG.TXT, appends one byte to it and closes it; then ends, or
    // makes the engine abort.
    const Bytes append = {0xB8, 0x02, 0x3D, 0xBA, 0x30, 0x01, 0xCD, 0x21, 0x89, 0xC3, 0xB8, 0x02,
                          0x42, 0x31, 0xC9, 0x31, 0xD2, 0xCD, 0x21, 0xB4, 0x40, 0xB9, 0x01, 0x00,
                          0xBA, 0x30, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD, 0x21};
    const Bytes name = {'L', 'O', 'G', '.', 'T', 'X', 'T', 0};
    const struct {
        const char* name;
        Bytes ending;
        const char* message;
    } endings[] = {
        {"ends", {0xB8, 0x00, 0x4C, 0xCD, 0x21}, ""},
        {"aborts", {0xFF, 0xD8}, "the emulator cannot translate the code at or after 0192:011F"},
    };
    for (const auto& ending : endings) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("rmkit_append_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "LOG.TXT").put('>');
        Bytes image = append;
        image.insert(image.end(), ending.ending.begin(), ending.ending.end());
        image.resize(0x30, 0x90);
        image.insert(image.end(), name.begin(), name.end());
        sim::SimConfig config;
        config.drive_folder = folder.string();
        config.drive_access = files::FolderAccess::read_write;
        sim::SimPc pc(config);
        ComRun run;
        EXPECT_EQ(standard_error_of([&] { run = run_com_image({image.data(), image.size()}, pc); }), "")
            << ending.name;
        EXPECT_EQ(run.message, ending.message);
        std::string written;
        std::getline(std::ifstream(folder / "LOG.TXT"), written);
        EXPECT_EQ(written, ">L") << ending.name;
        std::filesystem::remove_all(folder);
    }
}

// Images no one wrote: random bytes, and programs of each hostile kind with
// bytes changed at random. Each ends, with a line unless DOS ended it, and
// the runs' processes stay small.
class HostileImages : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("rmkit_hostile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void run(const Bytes& image) {
        const std::filesystem::path path = folder_ / "HOSTILE.COM";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                    static_cast<std::streamsize>(image.size()));
        ComOptions options;
        options.instruction_limit = 200'000;
        const ComRun done = run_com(path, sim::SimConfig{}, {KeyCode::of(0x1C, '\r')}, std::string("in\r\n"), options);
        const bool through_dos = done.end == RunEnd::terminated || done.end == RunEnd::returned;
        EXPECT_EQ(through_dos, done.message.empty()) << done.message;
        EXPECT_EQ(done.message.find('\n'), std::string::npos) << done.message;
        EXPECT_LE(done.instructions, options.instruction_limit + 1);
        if (!through_dos) {
            const int status = exit_status_of(done);
            EXPECT_TRUE(status == status_refused || (status >= status_exception && status <= status_emulator_failed))
                << status;
        }
    }

    std::filesystem::path folder_;
};

const Bytes hostile_kinds[] = {
    {0xC6, 0x06, 0x05, 0x01, 0xEB, 0xEB, 0xF9},                                  // rewrites its jump
    {0xB0, 0x00, 0xFE, 0xC0, 0xA2, 0x0A, 0x01, 0xEB, 0x00, 0xB3, 0x00, 0xEB, 0xF5},   // its immediate
    {0x90, 0xFF, 0xD8},                                                          // far call through a register
    {0xB4, 0x40, 0xBB, 0x05, 0x00, 0xB9, 0x00, 0xFF, 0xBA, 0x00, 0x00, 0xCD, 0x21, 0xEB, 0xF1},
    {0xB4, 0x3F, 0xBB, 0x00, 0x00, 0xB9, 0xFF, 0xFF, 0xBA, 0x00, 0x00, 0xCD, 0x21, 0xEB, 0xF1},
    {0xFA, 0xF4},                                                                // cli; hlt
    {0xCD, 0x03, 0xCC, 0xCE, 0xCD, 0x01, 0xEB, 0xF8},                            // breakpoints, overflow
};

TEST_F(HostileImages, EachEndsWithALineAndTheirProcessesStaySmall) {
    std::mt19937 random(20250614);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 150; ++i) {
        Bytes image(1 + static_cast<size_t>(random() % 300));
        for (uint8_t& b : image) b = static_cast<uint8_t>(byte(random));
        run(image);
    }
    for (const Bytes& kind : hostile_kinds) {
        for (int i = 0; i < 30; ++i) {
            Bytes image = kind;
            for (int changes = 1 + static_cast<int>(random() % 3); changes > 0; --changes)
                image[random() % image.size()] = static_cast<uint8_t>(byte(random));
            run(image);
        }
    }
#if !defined(__SANITIZE_ADDRESS__)
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kilobytes at most in a run's process";
#endif
}

}  // namespace
}  // namespace rmkit::emu
