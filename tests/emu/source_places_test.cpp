// Faults of programs built with -g (by default), named from the ELF next to each .COM:
// the function, the source line and the calls that led there; without line
// information (no .debug_frame either) the function alone.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu {
namespace {

std::string debugged(const std::string& name) { return std::string(RMKIT_DEBUGGED_DIR) + "/" + name; }

ComRun run_debugged(const std::string& name) {
    sim::SimPc pc;
    return run_com(debugged(name), pc);
}

// 400 frames of 64 bytes do not fit in 4096 bytes of stack; the run ends at
// the first instruction whose stack pointer lies below the stack's bottom,
// long before the recursion reaches the program's variables.
TEST(SourcePlaces, StackOverflowNamesTheFunctionAndTheCalls) {
    const ComRun run = run_debugged("DEEP.COM");
    EXPECT_EQ(run.end, RunEnd::fault);
    EXPECT_EQ(run.fault, Fault::stack_overflow);
    EXPECT_EQ(exit_status_of(run), status_stack_overflow);
    const std::regex named{
        // The optimisation may give depth a copy of its own for these
        // calls, which its symbol names.
        "stack overflow at 0192:[0-9A-F]{4} in depth\\(unsigned int, char volatile\\*\\)( \\[clone [.a-z0-9]+\\])? at "
        "deep\\.cpp:[4-6]\n"
        "  called from depth\\(unsigned int, char volatile\\*\\)( \\[clone [.a-z0-9]+\\])? at deep\\.cpp:8 "
        "\\([0-9]+ times\\)\n"
        // dos_program's call is its last, which the compiler may make a
        // jump; inlined into dos_start, it is named all the same.
        "(  called from dos_program\\(\\) at deep\\.cpp:11\n)?"
        "  called from dos_start at start\\.cpp:[0-9]+\n"
        "  called from _start at start\\.S:[0-9]+$"};
    EXPECT_TRUE(std::regex_search(run.message, named)) << run.message;
}

// The runtime's divide-error handler ends the program through DOS; the
// runner still names where the processor raised it.
TEST(SourcePlaces, DivideErrorTakenByTheProgramsHandlerIsNamed) {
    const ComRun run = run_debugged("DIVZERO.COM");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.message, "");
    const std::regex named{"^divide error \\(INT 00h\\) at 0192:[0-9A-F]{4} \\(the program's handler took "
                           "it\\) in dos_program\\(\\) at divzero\\.cpp:8\n"
                           "  called from dos_start at start\\.cpp:[0-9]+\n"
                           "  called from _start at start\\.S:[0-9]+$"};
    EXPECT_TRUE(std::regex_search(run.handled_exception, named)) << run.handled_exception;
}

TEST(SourcePlaces, WithoutLineInformationTheFunctionAlone) {
    const ComRun run = run_debugged("DIVPLAIN.COM");
    const std::regex named{"\\) in dos_program\\(\\)$"};
    EXPECT_TRUE(std::regex_search(run.handled_exception, named)) << run.handled_exception;
}

// A function inlined from a source without debug entries has no name of its
// own there: its line goes with the function it was inlined into.
TEST(SourcePlaces, WithoutItsEntriesAnInlinedFunctionsLineGoesWithItsCaller) {
    const ComRun run = run_debugged("DIVLINES.COM");
    const std::regex named{"\\) in dos_start at divzero\\.cpp:8\n"
                           "  called from _start at start\\.S:[0-9]+$"};
    EXPECT_TRUE(std::regex_search(run.handled_exception, named)) << run.handled_exception;
}

// Without the ELF the stack's bottom comes from the mark the start-up
// leaves in the image; nothing is named.
TEST(SourcePlaces, WithoutTheElfTheImagesMarkTellsTheStacksBottom) {
    std::vector<uint8_t> image;
    ASSERT_EQ(load_com(debugged("DEEP.COM"), image), std::nullopt);
    sim::SimPc pc;
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.fault, Fault::stack_overflow);
    EXPECT_TRUE(std::regex_match(run.message, std::regex{"stack overflow at 0192:[0-9A-F]{4}"})) << run.message;
    // The same image with its mark's letters changed carries no mark.
    image[2] = 'X';
    sim::SimPc unmarked;
    const ComRun overrun = run_com_image({image.data(), image.size()}, unmarked);
    EXPECT_NE(overrun.fault, Fault::stack_overflow) << overrun.message;
}

// Without the ELF and with the check off, nothing is named.
TEST(SourcePlaces, WithoutTheElfOnlyTheAddress) {
    ComOptions options;
    options.elf = "/nonexistent";
    sim::SimPc pc;
    EXPECT_THROW(run_com(debugged("DIVZERO.COM"), pc, options), std::runtime_error);
    options.elf.clear();
    options.stack_bottom = 0;
    std::vector<uint8_t> image;
    ASSERT_EQ(load_com(debugged("DIVZERO.COM"), image), std::nullopt);
    sim::SimPc plain;
    const ComRun run = run_com_image({image.data(), image.size()}, plain, options);
    EXPECT_TRUE(std::regex_match(run.handled_exception,
                                 std::regex{"divide error \\(INT 00h\\) at 0192:[0-9A-F]{4} \\(the program's "
                                            "handler took it\\)"}))
        << run.handled_exception;
}

}  // namespace
}  // namespace rmkit::emu
