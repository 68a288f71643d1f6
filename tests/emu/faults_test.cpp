// The runner on programs of a few instructions: the services it answers
// through the simulated PC, the ways a run ends, and each fault it reports
// with CS:IP instead of hanging or crashing.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <rmkit/platform/sim/call_text.h>
#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu {
namespace {

using Bytes = std::vector<uint8_t>;
using sim::Op;

// exit with status 5: mov ax, 4C05h / int 21h
const Bytes exit_5 = {0xB8, 0x05, 0x4C, 0xCD, 0x21};

Bytes then(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

ComRun run_bytes(const Bytes& image, const ComOptions& options = {}, sim::SimConfig config = {}) {
    sim::SimPc pc{config};
    return run_com_image({image.data(), image.size()}, pc, options);
}

std::vector<std::string> texts_of(const std::vector<sim::Call>& calls) {
    std::vector<std::string> texts;
    for (const sim::Call& call : calls) texts.push_back(call_text(call));
    return texts;
}

TEST(ComRunServices, OutputGoesToItsHandleAndEachServiceIsTheSimulatedPcsCall) {
    const Bytes image = {
        0xB4, 0x02, 0xB2, 'A', 0xCD, 0x21,                     // 0100 fn 02h 'A'
        0xB4, 0x40, 0xBB, 0x02, 0x00, 0xB9, 0x02, 0x00,        // 0106 fn 40h, handle 2, 2 bytes
        0xBA, 0x1E, 0x01, 0xCD, 0x21,                          //      from 011Eh
        0xFA, 0xE4, 0x61, 0xE6, 0x70, 0xFB,                    // 0113 cli, in al,61h, out 70h,al, sti
        0xB8, 0x05, 0x4C, 0xCD, 0x21,                          // 0119 exit 5
        'h', 'i',                                              // 011E
    };
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, 5);
    EXPECT_EQ(run.out, "A");
    EXPECT_EQ(run.err, "hi");
    EXPECT_EQ(texts_of(run.calls),
              (std::vector<std::string>{"char_out 0041", "handle_write 0002 0002 -> 0002",
                                        "interrupts_off", "port_in 0061 -> 0030",
                                        "port_out 0070 0030", "interrupts_on", "terminate 0005"}));
}

// A program's IN and OUT reach the machine's interval timer: channel 0
// reloaded with 65,536 as a rate generator, then latched and read twice,
// counts down between the two; the program ends with status 1 if not.
TEST(ComRunServices, TimerLatchedTwiceCountsDown) {
    const Bytes image = {
        0xB0, 0x34, 0xE6, 0x43,               // 0100 channel 0, low then high, mode 2
        0x30, 0xC0, 0xE6, 0x40, 0xE6, 0x40,   // 0104 reload 0 (65,536)
        0xB0, 0x00, 0xE6, 0x43,               // 010A latch
        0xE4, 0x40, 0x88, 0xC3,               // 010E bl = low
        0xE4, 0x40, 0x88, 0xC7,               // 0112 bh = high
        0xB0, 0x00, 0xE6, 0x43,               // 0116 latch
        0xE4, 0x40, 0x88, 0xC1,               // 011A cl = low
        0xE4, 0x40, 0x88, 0xC5,               // 011E ch = high
        0x39, 0xCB,                           // 0122 cmp bx, cx: carry if it went up
        0xB8, 0x00, 0x4C, 0x14, 0x00,         // 0124 exit 0 plus the carry
        0xCD, 0x21,
    };
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, 0);
    std::vector<unsigned> read;
    for (const sim::Call& call : run.calls) {
        const std::string text = call_text(call);
        unsigned value = 0;
        if (sscanf(text.c_str(), "port_in 0040 -> %x", &value) == 1) read.push_back(value);
    }
    ASSERT_EQ(read.size(), 4u) << testing::PrintToString(texts_of(run.calls));
    const unsigned first = read[0] | read[1] << 8;
    const unsigned second = read[2] | read[3] << 8;
    EXPECT_LT(second, first);
    EXPECT_GT(first, 0xFF00u);   // a few microseconds after the reload
}

// The speaker channel as programs time with it: channel 2 loaded with 1,193
// (1 ms) in mode 0, its gate set through port 61h bit 0, then port 61h
// polled until bit 5, its output, rises. Ends with the polls' count, in
// CX, as AL's status: none before the gate is set would rise.
TEST(ComRunServices, SpeakerChannelTimesAMillisecondThroughPort61h) {
    const Bytes image = {
        0xB0, 0xB0, 0xE6, 0x43,               // 0100 channel 2, low then high, mode 0
        0xB0, 0xA9, 0xE6, 0x42,               // 0104 1193 = 04A9h
        0xB0, 0x04, 0xE6, 0x42,
        0xE4, 0x61, 0xA8, 0x20,               // 010C its output is low
        0x75, 0x14,                           //      else exit 255 (at 0126)
        0x0C, 0x01, 0xE6, 0x61,               // 0112 gate high
        0x31, 0xC9,                           // 0116 cx = 0
        0x41,                                 // 0118 inc cx
        0xE4, 0x61, 0xA8, 0x20,               //      in al,61h; test al,20h
        0x74, 0xF9,                           //      jz 0118h
        0x88, 0xC8, 0xB4, 0x4C, 0xCD, 0x21,   // 0120 exit with the polls' count
        0xB8, 0xFF, 0x4C, 0xCD, 0x21,         // 0126 exit 255
    };
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    // A port access costs the simulated PC about a microsecond: hundreds of
    // polls to the millisecond, none after it.
    EXPECT_GT(run.exit_status, 100);
    EXPECT_LT(run.exit_status, 255);
}

// A run's output is its own, whether the simulated PC keeps its call log or
// not (a long run turns the log off): each byte in order on its handle.
TEST(ComRunServices, OutputIsTheSameWithTheCallLogOff) {
    const Bytes image = {
        0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0x02, 0x00,   // 0100 fn 40h, handle 1, 2 bytes
        0xBA, 0x25, 0x01, 0xCD, 0x21,                     //      from 0125h
        0xB4, 0x02, 0xB2, 'A', 0xCD, 0x21,                // 010D fn 02h 'A'
        0xB4, 0x40, 0xBB, 0x02, 0x00, 0xB9, 0x02, 0x00,   // 0113 fn 40h, handle 2, 2 bytes
        0xBA, 0x27, 0x01, 0xCD, 0x21,                     //      from 0127h
        0xB8, 0x00, 0x4C, 0xCD, 0x21,                     // 0120 exit 0
        'o', 'k', 'h', 'i',                               // 0125
    };
    for (const bool record_calls : {true, false}) {
        SCOPED_TRACE(record_calls ? "with the log" : "without the log");
        sim::SimConfig config;
        config.record_calls = record_calls;
        const ComRun run = run_bytes(image, {}, config);
        EXPECT_EQ(run.end, RunEnd::terminated);
        EXPECT_EQ(run.out, "okA");
        EXPECT_EQ(run.err, "hi");
        EXPECT_EQ(run.calls.size(), record_calls ? 4u : 0u);
    }
}

TEST(ComRunServices, ReadsOfTheBiosDataAreaAskTheSimulatedPc) {
    // mov ax,40h / mov es,ax / mov eax,es:[6Ch] / mov al,es:[50h], then exit
    const Bytes image = then({0xB8, 0x40, 0x00, 0x8E, 0xC0, 0x26, 0x66, 0xA1, 0x6C, 0x00,
                              0x26, 0xA0, 0x50, 0x00},
                             exit_5);
    const ComRun run = run_bytes(image);
    ASSERT_EQ(run.calls.size(), 3u);
    EXPECT_EQ(run.calls[0].op, Op::bda_dword);
    EXPECT_EQ(run.calls[0].args[0], 0x6C);
    EXPECT_GT(run.calls[0].result, 0u);   // the morning's ticks
    EXPECT_EQ(call_text(run.calls[1]), "bda_byte 0050 -> 0000");
}

TEST(ComRunServices, TheCommandTailIsInThePrefix) {
    // mov al,[80h] / mov ah,4Ch / int 21h: exits with the tail's length
    const Bytes image = {0xA0, 0x80, 0x00, 0xB4, 0x4C, 0xCD, 0x21};
    sim::SimConfig config;
    config.command_line = " one two";
    EXPECT_EQ(run_bytes(image, {}, config).exit_status, 8);
}

TEST(ComRunServices, AReturnReachesTheIntAtThePrefixsStart) {
    const ComRun run = run_bytes({0xC3});
    EXPECT_EQ(run.end, RunEnd::returned);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(exit_status_of(run), 0);
}

// The line says what standard input was and how far the program read it,
// since a program may wait for a key only once its input is used up.
TEST(ComRunServices, WaitingForAKeyNeverTypedStallsSayingWhatStandardInputWas) {
    // Reads standard input 4 bytes at a time until none come; then waits
    // for a key (a console read of what was typed there first).
    const Bytes reads_then_waits = {0xB4, 0x3F, 0x31, 0xDB, 0xB9, 0x04, 0x00, 0xBA, 0x00, 0x02, 0xCD,
                                    0x21, 0x72, 0x04, 0x85, 0xC0, 0x75, 0xEE, 0xB4, 0x00, 0xCD, 0x16};
    const Bytes waits = {0xB4, 0x00, 0xCD, 0x16};
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abcdef", 6), 6);
    auto from_pipe = [&](uint8_t* storage, size_t count) -> std::optional<size_t> {
        const ssize_t got = read(ends[0], storage, count);
        if (got < 0) return std::nullopt;
        return static_cast<size_t>(got);
    };
    const struct {
        const char* name;
        const Bytes& image;
        std::function<void(sim::SimPc&)> input;
        const char* described;
    } cases[] = {
        {"console", waits, [](sim::SimPc&) {}, "the console, with no line typed"},
        {"console_typed_at", waits, [](sim::SimPc& pc) { pc.console_input("one"), pc.console_input("two"); },
         "the console, with 2 lines typed and not read"},
        {"file_unread", waits, [](sim::SimPc& pc) { pc.redirected_input("x"); }, "a file, with 1 byte not read"},
        {"file_used_up", reads_then_waits, [](sim::SimPc& pc) { pc.redirected_input("0123456789"); },
         "a file, read to its end"},
        {"pipe_unread", waits, [&](sim::SimPc& pc) { pc.redirected_stream(from_pipe, "a pipe"); },
         "a pipe, not read to its end"},
        {"pipe_used_up", reads_then_waits,
         [&](sim::SimPc& pc) {
             close(ends[1]);
             pc.redirected_stream(from_pipe, "a pipe");
         },
         "a pipe, read to its end"},
    };
    for (const auto& c : cases) {
        sim::SimPc pc;
        c.input(pc);
        const ComRun run = run_com_image({c.image.data(), c.image.size()}, pc);
        EXPECT_EQ(run.end, RunEnd::stalled) << c.name;
        EXPECT_EQ(exit_status_of(run), status_stalled) << c.name;
        EXPECT_EQ(run.message, "waits at 0192:" + std::string(&c.image == &waits ? "0102" : "0114") +
                                   " for a key, and the key script is used up; standard input is " + c.described)
            << c.name;
    }
    close(ends[0]);
}

// A line read from the console that nothing is typed at tells so, and the
// keys the script still holds, which never reach a read of standard input.
TEST(ComRunServices, WaitingForALineAtTheConsoleSaysSoAndTheKeysLeft) {
    // read handle 0, 10 bytes to DS:0200
    const Bytes image = {0xB4, 0x3F, 0xBB, 0x00, 0x00, 0xB9, 0x0A, 0x00, 0xBA, 0x00, 0x02, 0xCD, 0x21};
    struct Case {
        std::vector<KeyCode> keys;
        const char* left;
    };
    const KeyCode a = KeyCode::of(0x1E, 'a');
    const Case cases[] = {{{}, "no key"}, {{a}, "1 key"}, {{a, a}, "2 keys"}};
    for (const Case& c : cases) {
        sim::SimPc pc;
        for (const KeyCode key : c.keys) pc.type_when_waited(key);
        const ComRun run = run_com_image({image.data(), image.size()}, pc);
        EXPECT_EQ(run.end, RunEnd::stalled);
        EXPECT_EQ(run.message, std::string("waits at 0192:010B for a line at the console, which standard "
                                           "input is (not a file), with ") +
                                   c.left + " of the key script left");
    }
}

// INT 16h fn 01h gives the waiting key in AX with ZF clear, and leaves it
// for fn 00h; Ctrl-Break's 0000h is a key as any other.
TEST(ComRunServices, TheKeyStatusGivesTheKeyThatStaysQueued) {
    const Bytes image = {
        0xB4, 0x01, 0xCD, 0x16, 0x74, 0xFA,   // 0100 fn 01h until a key waits
        0x89, 0xC3,                           // 0106 mov bx, ax
        0xB4, 0x00, 0xCD, 0x16,               // 0108 fn 00h
        0x39, 0xD8, 0x75, 0x06,               // 010C cmp ax, bx / jne 0116h
        0x88, 0xD8, 0xB4, 0x4C, 0xCD, 0x21,   // 0110 exit with fn 01h's character
        0xB8, 0xFF, 0x4C, 0xCD, 0x21,         // 0116 exit FFh
    };
    for (const KeyCode key : {KeyCode::of(0x10, 'q'), KeyCode{0x0000}}) {
        SCOPED_TRACE(key.value);
        sim::SimPc pc;
        pc.type_when_waited(key);
        const ComRun run = run_com_image({image.data(), image.size()}, pc);
        EXPECT_EQ(run.end, RunEnd::terminated);
        EXPECT_EQ(run.exit_status, key.character());
    }
}

TEST(ComRunServices, ScriptedKeysArriveWhenTheProgramWaits) {
    // int 16h fn 00h, then exit with the key's character
    const Bytes image = {0xB4, 0x00, 0xCD, 0x16, 0xB4, 0x4C, 0xCD, 0x21};
    sim::SimPc pc;
    pc.type_when_waited(KeyCode::of(0x10, 'q'));
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.exit_status, 'q');
}

struct FaultCase {
    const char* name;
    Bytes image;
    Fault fault;
    int status;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const FaultCase fault_cases[] = {
    {"DivideError", {0x31, 0xC0, 0xF6, 0xF0}, Fault::exception, status_exception,
     "divide error (INT 00h) at 0192:0102"},
    {"InvalidOpcode", {0x90, 0x0F, 0x0B}, Fault::exception, status_exception,
     "invalid opcode (INT 06h) at 0192:0101"},
    {"DosFunctionNotProvided", {0xB4, 0x39, 0xCD, 0x21}, Fault::unsupported, status_unsupported,
     "INT 21h function 39h is not provided (at 0192:0102)"},
    {"DosFunctionOfNoKind", {0xB4, 0x5F, 0xCD, 0x21}, Fault::unsupported, status_unsupported,
     "INT 21h function 5Fh is not provided (at 0192:0102)"},
    {"InterruptNotProvided", {0x90, 0xCD, 0x33}, Fault::unsupported, status_unsupported,
     "INT 33h is not provided (at 0192:0101)"},
    {"KeyboardFunctionNotProvided", {0xB4, 0x05, 0xCD, 0x16}, Fault::unsupported,
     status_unsupported, "INT 16h function 05h is not provided (at 0192:0102)"},
    {"VideoModeNotProvided", {0xB8, 0x13, 0x00, 0xCD, 0x10}, Fault::unsupported, status_unsupported,
     "INT 10h function 00h: video mode 13h is not provided, only the text modes 02h and 03h (at 0192:0103)"},
    {"VideoPageNotProvided", {0xB8, 0x08, 0x05, 0xCD, 0x10}, Fault::unsupported, status_unsupported,
     "INT 10h function 05h: page 08h is not provided, the text modes have pages 0-7 (at 0192:0103)"},
    {"DeviceFunctionNotProvided", {0xB8, 0x01, 0x44, 0xCD, 0x21}, Fault::unsupported, status_unsupported,
     "INT 21h function 44h is not provided (at 0192:0103)"},
    {"DirectoryOutsideTheSegment", {0xB8, 0x00, 0x20, 0x8E, 0xD8, 0xB4, 0x47, 0xB2, 0x00, 0xCD, 0x21},
     Fault::outside_segment, status_outside_segment,
     "a DOS service's write at 20000h, outside the program's segment, at 0192:0109"},
    {"WordFromAPort", {0xE5, 0x61}, Fault::unsupported, status_unsupported,
     "IN of 2 bytes from port 0061h is not provided (at 0192:0100)"},
    // Unicorn aborts translating this encoding; the runner carries on.
    {"FarJumpThroughARegister", {0x90, 0xFF, 0xE8}, Fault::exception, status_exception,
     "the emulator cannot translate the code at or after 0192:0100"},
    {"JumpOutOfTheSegment", {0xEA, 0x00, 0x00, 0x00, 0x20}, Fault::outside_image, status_outside_image,
     "execution outside the program's segment at 2000:0000"},
    {"WriteBeyondTheEighthTextPage", {0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x80, 0x41},
     Fault::outside_segment, status_outside_segment,
     "write at C0000h, outside the program's segment, at 0192:0105"},
    {"HaltWithInterruptsOff", {0xFA, 0xF4}, Fault::exception, status_exception,
     "HLT with interrupts off at 0192:0101, which would hang the PC"},
    {"WriteToTheBiosDataArea", {0xB8, 0x40, 0x00, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x17, 0x00, 0x41},
     Fault::outside_segment, status_outside_segment,
     "write at 00417h, outside the program's segment, at 0192:0105"},
    // ES = 0; INT 60h's offset written, then INT 60h before its segment.
    {"InterruptThroughAHalfWrittenVector",
     {0x31, 0xDB, 0x8E, 0xC3, 0x26, 0xC7, 0x06, 0x80, 0x01, 0x40, 0x01, 0xCD, 0x60}, Fault::exception,
     status_exception, "INT 60h through its vector written in part (F000:0140, one word not yet) at 0192:010B"},
};

class ComRunFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ComRunFault, EndsTheRunWithItsLineAndStatus) {
    const FaultCase& c = GetParam();
    const ComRun run = run_bytes(c.image);
    EXPECT_EQ(run.end, RunEnd::fault);
    EXPECT_EQ(run.fault, c.fault);
    EXPECT_EQ(exit_status_of(run), c.status);
    EXPECT_EQ(run.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Programs, ComRunFault, ::testing::ValuesIn(fault_cases),
                         [](const auto& info) { return std::string{info.param.name}; });

// Programs that DOS runs on to their own end (exit 7), each doing what
// the processor and DOS's handlers take in their stride.
struct RunsOn {
    const char* name;
    Bytes image;   // before the exit
};

void PrintTo(const RunsOn& r, std::ostream* out) { *out << r.name; }

const Bytes exit_7 = {0xB8, 0x07, 0x4C, 0xCD, 0x21};

const RunsOn runs_on[] = {
    {"Breakpoint", {0xCC}},
    {"BreakpointAsInt3", {0xCD, 0x03}},
    {"SingleStepInterrupt", {0xCD, 0x01}},
    {"Overflow", {0xB0, 0x7F, 0x04, 0x01, 0xCE}},   // mov al,7Fh; add al,1; into
    // pushf; pop ax; or ax,0100h; push ax; popf: the trap flag on, then nops
    {"SingleSteps", {0x9C, 0x58, 0x0D, 0x00, 0x01, 0x50, 0x9D, 0x90, 0x90}},
    {"HaltWithInterruptsOn", {0xF4, 0xF4}},
    // mov si,010Eh; mov di,8000h; mov cx,5; rep movsb; jmp 8000h: the exit copied and run there
    {"CodeCopiedIntoTheSegment", {0xBE, 0x0E, 0x01, 0xBF, 0x00, 0x80, 0xB9, 0x05, 0x00, 0xF3, 0xA4, 0xE9, 0xF2,
                                  0x7E}},
};

class ComRunRunsOn : public ::testing::TestWithParam<RunsOn> {};

TEST_P(ComRunRunsOn, ToItsOwnEnd) {
    const ComRun run = run_bytes(then(GetParam().image, exit_7));
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, 7);
}

INSTANTIATE_TEST_SUITE_P(Processor, ComRunRunsOn, ::testing::ValuesIn(runs_on),
                         [](const auto& info) { return std::string{info.param.name}; });

// A halt waits for the timer's next tick, not longer.
TEST(ComRunProcessor, AHaltWaitsForTheNextTimerTick) {
    sim::SimPc pc;
    const uint32_t ticks = pc.timer().tick_count();
    const Bytes image = then({0xF4}, exit_7);
    run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(pc.timer().tick_count(), ticks + 1);
    EXPECT_LT(pc.now_ns() - pc.config().start_ns, 55 * sim::ns_per_ms + pc.config().costs.dos_call_ns);
}

// A breakpoint the program handles itself returns past the INT3.
TEST(ComRunProcessor, AProgramsBreakpointHandlerReturnsPastTheBreakpoint) {
    Bytes image = {
        0xB8, 0x03, 0x25, 0xBA, 0x20, 0x01, 0xCD, 0x21,   // 0100 INT 3 at 0120h
        0xB3, 0x00, 0xCC, 0xCC,                           // 0108 mov bl,0; int3; int3
        0xB8, 0x00, 0xF0, 0x8E, 0xD8, 0xBA, 0x0C, 0x00,   // 010C INT 3 back at DOS's F000:000Ch
        0xB8, 0x03, 0x25, 0xCD, 0x21,
        0x88, 0xD8, 0xB4, 0x4C, 0xCD, 0x21,               // 0119 exit with BL
    };
    image.resize(0x20, 0x90);
    image = then(image, {0xFE, 0xC3, 0xCF});              // 0120 inc bl; iret
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, 2);
}

// Text video memory is the text page: what a program writes there is on
// the screen, and what it reads there is the screen's.
TEST(ComRunProcessor, TextVideoMemoryIsTheScreen) {
    const Bytes image = {
        0xB8, 0x00, 0xB8, 0x8E, 0xC0,                     // 0100 ES = B800h
        0x26, 0xC7, 0x06, 0x00, 0x00, 0x41, 0x1E,         // 0105 'A' yellow on blue at row 0, column 0
        0x26, 0xC6, 0x06, 0x9F, 0x0F, 0x4F,               // 010C attribute 4Fh at row 24, column 79
        0x26, 0xA0, 0x01, 0x00,                           // 0112 mov al,es:[1]: the attribute read back
        0xB4, 0x4C, 0xCD, 0x21,
    };
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, 0x1E);
    EXPECT_EQ(run.screen.cell(0, 0), (devices::Cell{'A', 0x1E}));
    EXPECT_EQ(run.screen.cell(24, 79), (devices::Cell{' ', 0x4F}));
}

// DOS puts no vector back, so a program that ends, by any way, with one it
// set still pointing into its memory is a fault of its own.
struct Ending {
    const char* name;
    Bytes image;
    const char* at;
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

// mov ax,2500h / mov dx,0100h / int 21h: INT 0 at the program's start.
const Bytes divide_vector_set = {0xB8, 0x00, 0x25, 0xBA, 0x00, 0x01, 0xCD, 0x21};

const Ending endings[] = {
    {"Terminate", exit_5, "0192:010B"},
    {"Int20", {0xCD, 0x20}, "0192:0108"},
    {"Return", {0xC3}, "0192:0000"},
    {"Break", {0xCD, 0x23}, "0192:0108"},
};

class ComRunVectorLeft : public ::testing::TestWithParam<Ending> {};

TEST_P(ComRunVectorLeft, IsAFaultNamingTheVector) {
    const ComRun run = run_bytes(then(divide_vector_set, GetParam().image));
    EXPECT_EQ(run.end, RunEnd::fault);
    EXPECT_EQ(run.fault, Fault::vector_left);
    EXPECT_FALSE(run.exit_status.has_value());
    EXPECT_EQ(exit_status_of(run), status_vector_left);
    EXPECT_EQ(run.message,
              std::string{"INT 00h still points into the program (0192:0100) after it ended at "} +
                  GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(Endings, ComRunVectorLeft, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(ComRunVectors, OnesPutBackOrThatDosRestoresAreNoFault) {
    const Bytes put_back = {
        0xB8, 0x00, 0x35, 0xCD, 0x21,   // 0100 ES:BX = INT 0's vector
        0x06, 0x53,                     // 0105 push es, push bx
        0xB8, 0x00, 0x25, 0xBA, 0x00, 0x01, 0xCD, 0x21,   // 0107 INT 0 at 0100h
        0x5A, 0x1F, 0xCD, 0x21,         // 010F pop dx, pop ds, int 21h: back
    };
    // mov ax,2523h / mov dx,0100h / int 21h: INT 23h, which DOS restores
    const Bytes break_set = {0xB8, 0x23, 0x25, 0xBA, 0x00, 0x01, 0xCD, 0x21};
    for (const Bytes& image : {put_back, break_set}) {
        const ComRun run = run_bytes(then(image, exit_5));
        EXPECT_EQ(run.end, RunEnd::terminated) << run.message;
        EXPECT_EQ(run.exit_status, 5);
    }
}

// The vector table in page 0 is the one INT 21h 25h sets and 35h reads:
// DOS's F000:4n for a vector never set, the program's handler once set.
struct VectorRead {
    const char* name;
    bool hooked;   // INT 60h at 0192:0140h, and put back before the exit
    Bytes read;    // with ES = 0, into AL: the status
    int status;
};

void PrintTo(const VectorRead& v, std::ostream* out) { *out << v.name; }

const VectorRead vector_reads[] = {
    {"UnsetOffset", false, {0x26, 0xA0, 0x84, 0x00}, 0x84},              // mov al,es:[0084h]
    {"UnsetSegment", false, {0x26, 0xA0, 0x87, 0x00}, 0xF0},             // mov al,es:[0087h]
    {"SetOffset", true, {0x26, 0xA0, 0x80, 0x01}, 0x40},                 // mov al,es:[0180h]
    {"SetSegmentAsAWord", true, {0x26, 0xA1, 0x82, 0x01, 0x00, 0xE0}, 0x93},   // mov ax,es:[0182h]; add al,ah
};

class ComRunVectorTable : public ::testing::TestWithParam<VectorRead> {};

TEST_P(ComRunVectorTable, ReadsAsDosHoldsIt) {
    const VectorRead& v = GetParam();
    const Bytes hook = {0xB8, 0x60, 0x25, 0xBA, 0x40, 0x01, 0xCD, 0x21};   // mov ax,2560h; mov dx,0140h; int 21h
    const Bytes put_back = {
        0x1E, 0xBB, 0x00, 0xF0, 0x8E, 0xDB,           // push ds; DS = F000h
        0xBA, 0x80, 0x01, 0xB8, 0x60, 0x25, 0xCD, 0x21,   // DS:DX = F000:0180h, DOS's
        0x1F,                                         // pop ds
    };
    Bytes image = v.hooked ? hook : Bytes{};
    image = then(then(image, {0x31, 0xDB, 0x8E, 0xC3}), v.read);   // xor bx,bx; mov es,bx
    image = then(image, {0x50});
    if (v.hooked) image = then(image, put_back);
    image = then(image, {0x58, 0xB4, 0x4C, 0xCD, 0x21});         // pop ax; exit with AL
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.exit_status, v.status);
}

INSTANTIATE_TEST_SUITE_P(Reads, ComRunVectorTable, ::testing::ValuesIn(vector_reads),
                         [](const auto& info) { return std::string{info.param.name}; });

// A program's own writes to the vector table set the vectors as 25h does:
// an INT goes to the handler written there, 35h reads it, the run's end
// holds one left pointing into the program against it, and either way puts
// one back. Each program's handler lies at 0140h, its data at 0150h; its
// status is DL, which the handler of INT 60h adds one to.
struct VectorWrite {
    const char* name;
    Bytes code;
    Bytes handler;
    Bytes data;
    std::string out;
    int status;
    std::string message;
};

void PrintTo(const VectorWrite& v, std::ostream* out) { *out << v.name; }

const Bytes add_one_to_dl = {0x80, 0xC2, 0x01, 0xCF};   // add dl,1; iret
const Bytes es_zero = {0x31, 0xDB, 0x8E, 0xC3};         // xor bx,bx; mov es,bx
const Bytes exit_with_dl = {0x88, 0xD0, 0xB4, 0x4C, 0xCD, 0x21};
const Bytes dos_vector_60h = {0x80, 0x01, 0x00, 0xF0};  // F000:0180h

const VectorWrite vector_writes[] = {
    // Offset then segment as words; put back a byte at a time (rep movsb from 0150h).
    {"AsWordsPutBackAsBytes",
     then(then(es_zero, {0xB2, 0x00,                                  // mov dl,0
                         0x26, 0xC7, 0x06, 0x80, 0x01, 0x40, 0x01,    // mov word [es:0180h],0140h
                         0x26, 0x8C, 0x0E, 0x82, 0x01,                // mov [es:0182h],cs
                         0xCD, 0x60,                                  // int 60h
                         0xBE, 0x50, 0x01, 0xBF, 0x80, 0x01, 0xB9, 0x04, 0x00, 0xF3, 0xA4}),
          exit_with_dl),
     add_one_to_dl, dos_vector_60h, "", 1, ""},
    // One double word; 35h reads it (DL = BL + ES's low byte); 25h puts it back.
    {"AsADoubleWordReadBy35hPutBackBy25h",
     then(then(es_zero, {0x66, 0x26, 0xC7, 0x06, 0x80, 0x01, 0x40, 0x01, 0x92, 0x01,   // 0192:0140h
                         0xB8, 0x60, 0x35, 0xCD, 0x21,                // ES:BX = INT 60h's vector
                         0x88, 0xDA, 0x8C, 0xC0, 0x00, 0xC2,          // mov dl,bl; mov ax,es; add dl,al
                         0xCD, 0x60, 0x52,                            // int 60h; push dx
                         0x1E, 0xBB, 0x00, 0xF0, 0x8E, 0xDB, 0xBA, 0x80, 0x01,   // DS:DX = F000:0180h
                         0xB8, 0x60, 0x25, 0xCD, 0x21, 0x1F, 0x5A}),  // ...; pop ds; pop dx
          exit_with_dl),
     add_one_to_dl, {}, "", 0x40 + 0x92 + 1, ""},
    // Set by 25h, put back by a double word written to the table.
    {"By25hPutBackByTheTable",
     then(then(Bytes{0xB8, 0x60, 0x25, 0xBA, 0x40, 0x01, 0xCD, 0x21, 0xB2, 0x00, 0xCD, 0x60},
               then(es_zero, {0x66, 0x26, 0xC7, 0x06, 0x80, 0x01, 0x80, 0x01, 0x00, 0xF0})),
          exit_with_dl),
     add_one_to_dl, {}, "", 1, ""},
    // INT 21h hooked with the old vector kept at 0150h; the handler chains
    // to it (jmp far cs:[0150h]), so function 02h still writes; put back
    // from what was kept.
    {"ChainsToTheVectorItReplaced",
     then(es_zero, {0x26, 0xA1, 0x84, 0x00, 0xA3, 0x50, 0x01,   // the old vector to 0150h
                    0x26, 0xA1, 0x86, 0x00, 0xA3, 0x52, 0x01,
                    0x26, 0xC7, 0x06, 0x84, 0x00, 0x40, 0x01,   // INT 21h at CS:0140h
                    0x26, 0x8C, 0x0E, 0x86, 0x00,
                    0xB4, 0x02, 0xB2, 'x', 0xCD, 0x21,          // through the hook
                    0xA1, 0x50, 0x01, 0x26, 0xA3, 0x84, 0x00,   // put back
                    0xA1, 0x52, 0x01, 0x26, 0xA3, 0x86, 0x00,
                    0xB8, 0x05, 0x4C, 0xCD, 0x21}),
     {0x2E, 0xFF, 0x2E, 0x50, 0x01}, {}, "x", 5, ""},
    {"LeftPointingIntoTheProgram",
     then(es_zero, {0x26, 0xC7, 0x06, 0x80, 0x01, 0x40, 0x01, 0x26, 0x8C, 0x0E, 0x82, 0x01,
                    0xB8, 0x05, 0x4C, 0xCD, 0x21}),
     add_one_to_dl, {}, "", status_vector_left,
     "INT 60h still points into the program (0192:0140) after it ended at 0192:0113"},
};

class ComRunVectorWrites : public ::testing::TestWithParam<VectorWrite> {};

TEST_P(ComRunVectorWrites, SetTheVectorsAs25hDoes) {
    const VectorWrite& v = GetParam();
    ASSERT_LE(v.code.size(), 0x40u);
    Bytes image = v.code;
    image.resize(0x40, 0x90);
    image = then(image, v.handler);
    image.resize(0x50, 0x90);
    image = then(image, v.data);
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, v.message);
    EXPECT_EQ(run.out, v.out);
    EXPECT_EQ(exit_status_of(run), v.status);
}

INSTANTIATE_TEST_SUITE_P(Programs, ComRunVectorWrites, ::testing::ValuesIn(vector_writes),
                         [](const auto& info) { return std::string{info.param.name}; });

// A Ctrl-C as DOS hands it on: INT 23h reaches the program's handler, which
// returns to the program or chains to the handler the vector held before,
// DOS's, which ends the program with status 0.
struct BreakHandler {
    const char* name;
    Bytes ending;   // of the handler, after it writes "C"
    int status;
};

void PrintTo(const BreakHandler& h, std::ostream* out) { *out << h.name; }

const BreakHandler break_handlers[] = {
    {"ChainsToDos", {0x2E, 0xFF, 0x2E, 0x30, 0x01}, 0},   // jmp far cs:[0130h]
    {"Returns", {0xCF}, 5},                                // iret: on to the exit
};

class ComRunBreak : public ::testing::TestWithParam<BreakHandler> {};

TEST_P(ComRunBreak, ReachesTheProgramsHandler) {
    Bytes image = {
        0xB8, 0x23, 0x35, 0xCD, 0x21,               // 0100 ES:BX = INT 23h's vector
        0x89, 0x1E, 0x30, 0x01, 0x8C, 0x06, 0x32, 0x01,   // 0105 kept at 0130h
        0xB8, 0x23, 0x25, 0xBA, 0x20, 0x01, 0xCD, 0x21,   // 010D INT 23h at 0120h
        0xCD, 0x23,                                 // 0115 the break
        0xB8, 0x05, 0x4C, 0xCD, 0x21,               // 0117 exit 5
        0x90, 0x90, 0x90, 0x90,                     // 011C
        0xB4, 0x02, 0xB2, 'C', 0xCD, 0x21,          // 0120 the handler writes "C"
    };
    image = then(image, GetParam().ending);
    image.resize(0x34, 0x90);
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.out, "C");
    EXPECT_EQ(run.exit_status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ComRunBreak, ::testing::ValuesIn(break_handlers),
                         [](const auto& info) { return std::string{info.param.name}; });

// A Ctrl-C typed at the keyboard: 01h, 08h and 0Ah show "^C" and raise
// INT 23h, whose DOS handler ends the program with status 0; a handler of
// the program's that returns has the call made again; 07h hands it on as
// a character. Each program ends with the status AL gives.
constexpr KeyCode ctrl_c = KeyCode::of(0x2E, 0x03);
constexpr KeyCode key_a = KeyCode::of(0x1E, 'a');
const Bytes exit_with_al = {0xB4, 0x4C, 0xCD, 0x21};
// mov ax,2523h; mov dx,0140h; int 21h: INT 23h to the handler at 0140h,
// which writes "H" and returns with AX and DX as they were.
const Bytes break_handler_set = {0xB8, 0x23, 0x25, 0xBA, 0x40, 0x01, 0xCD, 0x21};
const Bytes break_handler = {0x50, 0x52, 0xB4, 0x02, 0xB2, 'H', 0xCD, 0x21, 0x5A, 0x58, 0xCF};

struct BreakAtInput {
    const char* name;
    Bytes code;
    std::vector<KeyCode> keys;
    std::string out;
    int status;
    Bytes handler = break_handler;   // at 0140h
};

void PrintTo(const BreakAtInput& b, std::ostream* out) { *out << b.name; }

const BreakAtInput breaks_at_input[] = {
    {"EchoedInputEnds", then({0xB4, 0x01, 0xCD, 0x21}, exit_with_al), {ctrl_c}, "^C\r\n", 0},
    {"InputEnds", then({0xB4, 0x08, 0xCD, 0x21}, exit_with_al), {ctrl_c}, "^C\r\n", 0},
    {"RawInputHandsItOn", then({0xB4, 0x07, 0xCD, 0x21}, exit_with_al), {ctrl_c}, "", 3},
    {"LineInputEnds", then({0xC6, 0x06, 0x00, 0x03, 0x0A, 0xB4, 0x0A, 0xBA, 0x00, 0x03, 0xCD, 0x21}, exit_with_al),
     {key_a, ctrl_c}, "a^C\r\n", 0},
    {"HandlerReturnsAndTheCallIsMadeAgain",
     then(then(break_handler_set, {0xB4, 0x01, 0xCD, 0x21}), exit_with_al), {ctrl_c, key_a}, "^C\r\nHa", 'a'},
    // The handler writes "H" and chains to DOS's (jmp far cs:[0150h], the
    // vector 35h gave), which ends the program.
    {"HandlerChainsToDos",
     then(then(Bytes{0xB8, 0x23, 0x35, 0xCD, 0x21, 0x89, 0x1E, 0x50, 0x01, 0x8C, 0x06, 0x52, 0x01},
               then(break_handler_set, {0xB4, 0x08, 0xCD, 0x21})),
          exit_with_al),
     {ctrl_c, key_a}, "^C\r\nH", 0, {0x50, 0x52, 0xB4, 0x02, 0xB2, 'H', 0xCD, 0x21, 0x5A, 0x58, 0x2E, 0xFF, 0x2E, 0x50, 0x01}},
};

class ComRunBreakAtInput : public ::testing::TestWithParam<BreakAtInput> {};

TEST_P(ComRunBreakAtInput, IsTakenAsDosTakesIt) {
    const BreakAtInput& b = GetParam();
    Bytes image = b.code;
    ASSERT_LE(image.size(), 0x40u);
    image.resize(0x40, 0x90);
    image = then(image, b.handler);
    ASSERT_LE(image.size(), 0x50u);
    image.resize(0x54, 0x90);
    sim::SimPc pc;
    for (const KeyCode key : b.keys) pc.type_when_waited(key);
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.out, b.out);
    EXPECT_EQ(run.exit_status, b.status);
}

INSTANTIATE_TEST_SUITE_P(Functions, ComRunBreakAtInput, ::testing::ValuesIn(breaks_at_input),
                         [](const auto& info) { return std::string{info.param.name}; });

// A far jump to DOS's handler at F000:4n, with a frame pushed as INT n
// would push it: that service, then the return to the frame's CS:IP. The
// zero bytes there never run: they would add AL to [0300h], which the
// program adds to the AL the service gives for its status.
struct DosChain {
    const char* name;
    Bytes registers;   // mov ax,...; mov dx,...
    const char* out;
    int status;
};

void PrintTo(const DosChain& c, std::ostream* out) { *out << c.name; }

const DosChain dos_chains[] = {
    {"CharacterOut", {0xB8, 0x05, 0x02, 0xBA, 'x', 0x00}, "x", 'x'},   // AL: the character
    {"GetVector", {0xB8, 0x10, 0x35, 0xBA, 0x00, 0x00}, "", 0x10},     // AL kept
};

class ComRunDosChain : public ::testing::TestWithParam<DosChain> {};

TEST_P(ComRunDosChain, ServesAndReturnsToTheFrame) {
    const DosChain& c = GetParam();
    const Bytes image = then(c.registers, {
        0xBB, 0x00, 0x03, 0x31, 0xF6,                     // 0106 mov bx,0300h; xor si,si
        0x9C, 0x0E, 0x68, 0x15, 0x01,                     // 010B pushf; push cs; push 0115h
        0xEA, 0x84, 0x00, 0x00, 0xF0,                     // 0110 jmp far F000:0084h, INT 21h's
        0x02, 0x06, 0x00, 0x03, 0xB4, 0x4C, 0xCD, 0x21,   // 0115 exit with AL + [0300h]
    });
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exit_status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Services, ComRunDosChain, ::testing::ValuesIn(dos_chains),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST(ComRunLimits, AWriteToAnAllowedRangeGoesToTheSimulatedPcsMemory) {
    const Bytes image =
        then({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 0x41}, exit_5);
    ComOptions options;
    options.writable.push_back({0xB8000, 0xB8FA0});
    sim::SimPc pc;
    const ComRun run = run_com_image({image.data(), image.size()}, pc, options);
    EXPECT_EQ(run.end, RunEnd::terminated);
    EXPECT_EQ(pc.memory().read(SegAddr{0xB800, 0}), 'A');
}

TEST(ComRunLimits, AWritableRangeInPageZeroIsRefusedBeforeTheRun) {
    ComOptions options;
    options.writable.push_back({0x400, 0x500});
    sim::SimPc pc;
    EXPECT_THROW(run_com_image({exit_5.data(), exit_5.size()}, pc, options), std::invalid_argument);
}

// Past the megabyte (FFFF:0010 on) lies the high memory area: a write from
// there and an interrupt's stack there reach it as the processor does.
TEST(ComRunLimits, TheHighMemoryAreaIsMemoryToServicesAndInterruptsToo) {
    Bytes image = {
        0xB8, 0x23, 0x25, 0xBA, 0x30, 0x01, 0xCD, 0x21,   // 0100 INT 23h at 0130h
        0xB8, 0xFF, 0xFF, 0x8E, 0xD8, 0x8E, 0xD0,         // 0108 DS = SS = FFFFh
        0xBC, 0x40, 0x00,                                 // 010F SP = 0040h
        0xC6, 0x06, 0x10, 0x00, 'h',                      // 0112 "h" at 100000h
        0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0x01, 0x00,   // 0117 fn 40h, 1 byte
        0xBA, 0x10, 0x00, 0xCD, 0x21,                     //      from DS:0010h
        0xCD, 0x23,                                       // 0124 the handler's
    };
    image.resize(0x30, 0x90);
    image = then(image, {0x58, 0xB4, 0x4C, 0xCD, 0x21});  // 0130 exits with the return offset
    ComOptions options;
    options.writable.push_back({0x100000, 0x100040});
    const ComRun run = run_bytes(image, options);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.out, "h");
    EXPECT_EQ(run.exit_status, 0x26);
}

TEST(ComRunLimits, AnEndlessLoopEndsAtTheInstructionLimit) {
    ComOptions options;
    options.instruction_limit = 1000;
    const ComRun run = run_bytes({0xEB, 0xFE}, options);
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(run.instructions, 1001u);
    EXPECT_EQ(exit_status_of(run), status_past_limit);
    EXPECT_EQ(run.message, "ran past its limit of instructions at 0192:0100");
}

TEST(ComRunLimits, AnEndlessLoopEndsAtTheVirtualTimeLimit) {
    sim::SimConfig config;
    config.run_limit_ns = 1 * sim::ns_per_ms;
    ComOptions options;
    options.ns_per_instruction = 1000;
    const ComRun run = run_bytes({0xEB, 0xFE}, options, config);
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(run.instructions, 1001u);
    EXPECT_EQ(run.message, "ran past its limit of virtual time at 0192:0100");
}

// Each ends the run before the log or the output fills the memory.
TEST(ComRunLimits, AnEndlessLoopOfServicesEndsAtTheCallLimit) {
    ComOptions options;
    options.call_limit = 1000;
    const ComRun run = run_bytes({0xFA, 0xFB, 0xEB, 0xFC}, options);   // cli; sti; jmp
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(run.calls.size(), 1001u);
    EXPECT_EQ(run.message, "ran past its limit of 1000 calls at 0192:0101");
}

TEST(ComRunLimits, AnEndlessLoopOfWritesEndsAtTheOutputLimit) {
    ComOptions options;
    options.output_limit = 100'000;
    // mov ah,40h; mov bx,1; mov cx,FFFFh; mov dx,0; int 21h; jmp to the start
    const ComRun run = run_bytes({0xB4, 0x40, 0xBB, 0x01, 0x00, 0xB9, 0xFF, 0xFF, 0xBA, 0x00, 0x00,
                                  0xCD, 0x21, 0xEB, 0xF1},
                                 options);
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(run.out.size(), 2 * 0xFFFFu);
    EXPECT_EQ(run.message, "ran past its limit of 100000 bytes of output at 0192:010D");
}

TEST(ComRunLimits, WritesToStandardHandlesBeyondOutputAndErrorCountTowardsTheOutputLimit) {
    ComOptions options;
    options.output_limit = 100'000;
    // the same loop to handle 4, standard printer
    const ComRun run = run_bytes({0xB4, 0x40, 0xBB, 0x04, 0x00, 0xB9, 0xFF, 0xFF, 0xBA, 0x00, 0x00,
                                  0xCD, 0x21, 0xEB, 0xF1},
                                 options);
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.message, "ran past its limit of 100000 bytes of output at 0192:010D");
}

TEST(ComRunServices, AWriteToAHandleNeverOpenedFailsWithInvalidHandle) {
    // fn 40h, handle 5, 3 bytes; exit with AL, or FFh when the carry is clear
    const Bytes image = {0xB4, 0x40, 0xBB, 0x05, 0x00, 0xB9, 0x03, 0x00, 0xBA, 0x00, 0x00, 0xCD, 0x21,
                         0x72, 0x02, 0xB0, 0xFF, 0xB4, 0x4C, 0xCD, 0x21};
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, dos_error_invalid_handle);
    EXPECT_EQ(run.out + run.err, "");
}

// The bytes a read of standard input puts where code ran before are the
// code that runs there next.
TEST(ComRunServices, CodeReadFromStandardInputReplacesCodeThatRanThere) {
    Bytes image = {
        0x31, 0xC0, 0xE8, 0x1B, 0x00,                     // 0100 xor ax,ax; call 0120h
        0xB4, 0x3F, 0xBB, 0x00, 0x00, 0xB9, 0x01, 0x00,   // 0105 read 1 byte of standard input
        0xBA, 0x20, 0x01, 0xCD, 0x21,                     //      to 0120h
        0x31, 0xC0, 0xE8, 0x09, 0x00,                     // 0112 xor ax,ax; call 0120h
        0xB4, 0x4C, 0xCD, 0x21,                           // 0117 exit with AL
    };
    image.resize(0x20, 0x90);
    image = then(image, {0x40, 0xC3});   // 0120 inc ax; ret
    sim::SimPc pc;
    pc.redirected_input("H");            // dec ax
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, 0xFF);
}

// Loops that never end, each of a kind that costs the host more than the
// last, end at the limits a run has without any options.
struct Runaway {
    const char* name;
    Bytes image;
    const char* message;
};

void PrintTo(const Runaway& r, std::ostream* out) { *out << r.name; }

const Runaway runaways[] = {
    {"Jump", {0xEB, 0xFE}, "ran past its limit of virtual time at 0192:0100"},
    // mov ah,35h / int 21h / jmp back: DOS calls that no platform call stands for
    {"DosCalls", {0xB4, 0x35, 0xCD, 0x21, 0xEB, 0xFA}, "ran past its limit of virtual time at 0192:0104"},
    // mov byte [105h],0EBh / jmp 100h: each write lands on the code running
    {"RewritesItsJump", {0xC6, 0x06, 0x05, 0x01, 0xEB, 0xEB, 0xF9},
     "ran past its limit of 200000 translations of its code (code that rewrites itself) at 0192:0105"},
    // mov al,0 / inc al / mov [10Ah],al / jmp $+2 / mov bl,0 / jmp back
    {"RewritesAnImmediate", {0xB0, 0x00, 0xFE, 0xC0, 0xA2, 0x0A, 0x01, 0xEB, 0x00, 0xB3, 0x00, 0xEB, 0xF5},
     "ran past its limit of 200000 translations of its code (code that rewrites itself) at 0192:0109"},
};

class ComRunRunaway : public ::testing::TestWithParam<Runaway> {};

TEST_P(ComRunRunaway, EndsAtADefaultLimit) {
    const ComRun run = run_bytes(GetParam().image);
    EXPECT_EQ(run.end, RunEnd::past_limit);
    EXPECT_EQ(exit_status_of(run), status_past_limit);
    EXPECT_EQ(run.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Loops, ComRunRunaway, ::testing::ValuesIn(runaways),
                         [](const auto& info) { return std::string{info.param.name}; });

// Its translations dropped time and again, the run goes on where it was.
TEST(ComRunLimits, CodeThatRewritesItselfRunsOnToItsEnd) {
    const Bytes image = {
        0xB9, 0x50, 0xC3,         // 0100 mov cx,50000
        0xB3, 0x00,               // 0103 mov bl,0 (the immediate patched)
        0xFE, 0xC3,               // 0105 inc bl
        0x88, 0x1E, 0x04, 0x01,   // 0107 mov [0104h],bl
        0xE2, 0xF6,               // 010B loop 0103h
        0x88, 0xD8, 0xB4, 0x4C, 0xCD, 0x21,   // 010D exit with BL
    };
    const ComRun run = run_bytes(image);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, 50000 % 256);
}

TEST(ComRunLimits, EachInstructionTakesItsVirtualTime) {
    ComOptions options;
    options.ns_per_instruction = 700;
    sim::SimPc pc;
    const Bytes image = then({0x90, 0x90, 0x90}, exit_5);   // five instructions
    const uint64_t start = pc.now_ns();
    run_com_image({image.data(), image.size()}, pc, options);
    EXPECT_EQ(pc.now_ns() - start, 5 * 700 + pc.config().costs.dos_call_ns);
}

class ComRefused : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rmkit_refused_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path file(const std::string& name, const std::string& bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string refusal(const std::filesystem::path& path) {
        sim::SimPc pc;
        const ComRun run = run_com(path, pc);
        EXPECT_EQ(run.fault, Fault::refused);
        EXPECT_EQ(exit_status_of(run), status_refused);
        EXPECT_EQ(run.instructions, 0u);
        EXPECT_TRUE(pc.calls().empty());
        return run.message.substr(path.string().size());
    }

    std::filesystem::path folder_;
};

TEST_F(ComRefused, FilesThatAreNoComProgramAreRefusedBeforeAnythingRuns) {
    EXPECT_EQ(refusal(file("EMPTY.COM", "")), " is empty");
    EXPECT_EQ(refusal(file("BIG.COM", std::string(65281, '\x90'))),
              " holds 65281 bytes, more than the 65,280 of a .COM program");
    EXPECT_EQ(refusal(file("PROG.EXE", "MZ\x90\x90")),
              " is an .EXE program (it starts with MZ), not a .COM");
    EXPECT_EQ(refusal(folder_), " is a directory");
    EXPECT_EQ(refusal(folder_ / "MISSING.COM"), " cannot be read: No such file or directory");
    // Neither waited on for a writer nor read without end.
    const std::filesystem::path pipe = folder_ / "PIPE.COM";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(refusal(pipe), " is no regular file");
    EXPECT_EQ(refusal("/dev/zero"), " is no regular file");
}

TEST_F(ComRefused, TheLargestComProgramRuns) {
    std::string bytes(65280, '\x90');
    bytes.replace(0, 1, "\xC3");
    sim::SimPc pc;
    EXPECT_EQ(run_com(file("LARGEST.COM", bytes), pc).end, RunEnd::returned);
}

}  // namespace
}  // namespace rmkit::emu
