// A DOS .COM program run on a CPU emulator inside the simulated PC: every
// service the binary asks for (INT 21h, 16h, 10h, 1Ah, IN and OUT, CLI,
// STI, PUSHF, POPF, reads of the BIOS data area) becomes that SimPc's own
// platform call, so the key script, standard input, costs, virtual time,
// devices and call log are the simulated PC's, and the binary's run can be
// held against the source's run call for call.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/sim/call_log.h>
#include <rmkit/platform/sim/sim_pc.h>

namespace rmkit::emu {

namespace detail {
class Debugger;
}

// How a run ended.
enum class RunEnd : uint8_t {
    terminated,   // INT 21h function 4Ch, or INT 20h anywhere but at PSP:0000
    returned,     // a plain RET reached PSP:0000 and its INT 20h
    stalled,      // waited for a key or a line the script never gives
    past_limit,   // ran past its limit of instructions, virtual time, calls or output
    fault,        // see ComRun::fault
};

// What went wrong in a run that ended with RunEnd::fault.
enum class Fault : uint8_t {
    none,
    exception,         // divide error or another processor exception
    unsupported,       // an INT or a function of one that the runner does not provide
    outside_image,     // execution left the program's segment
    outside_segment,   // a write outside the program's 64 KiB segment
    vector_left,       // it ended with a vector it set still pointing into its memory
    stack_overflow,    // the stack pointer went below the stack's bottom
    emulator,          // the emulator itself failed (its process crashed)
    killed,            // a debugger ended it (rmkit-run --gdb)
    refused,           // the file is no .COM program; nothing ran
};

// The largest .COM DOS loads: the segment less the prefix. The zero word
// the stack starts with then lies over the image's last two bytes, as on DOS.
inline constexpr size_t max_com_bytes = pc::segment_bytes - pc::psp_bytes;

// A range of linear addresses [begin, end) the program may write outside
// its segment (text video memory, B8000h-BFFFFh, it always may); none starts
// in page 0 (below 1000h), whose vectors and data area the simulated PC keeps.
struct WritableRange {
    uint32_t begin;
    uint32_t end;
};

struct ComOptions {
    // Where DOS puts the program segment prefix; DOSBox's own choice for the
    // first program, so a program that shows its segment gives DOSBox's bytes.
    uint16_t psp_segment = 0x0192;
    // The memory DOS gives the program, in paragraphs from its prefix on
    // (the prefix's word at 0002h is the segment past it), as DOS gives a
    // .COM less than 64 KiB when no larger block is free; DOS's stack
    // pointer is then the top of it. Unset: all memory up to A0000h.
    std::optional<uint16_t> memory_paragraphs;
    // Virtual time each instruction takes, on top of each service's cost:
    // about an early 386 running compiled code.
    uint64_t ns_per_instruction = 1000;
    uint64_t instruction_limit = 200'000'000;
    // Virtual time a run may take (the simulated PC's own limit applies
    // too): any endless loop, of instructions or of services, ends within
    // about a second of the host's time.
    uint64_t time_limit_ns = 20 * sim::ns_per_second;
    // Code that rewrites itself is translated again each time; past this
    // many translations the run ends, as a loop of them takes the host some
    // microseconds each.
    uint64_t translation_limit = 200'000;
    // The run also ends as past its limit once the simulated PC's call log
    // holds this many calls (some 12 MB), or the program has written this
    // many bytes to any handle, so that no loop of services fills the
    // memory of the machine running it.
    size_t call_limit = 500'000;
    size_t output_limit = 4 << 20;
    // Standard input is read as the program reads it; past this many bytes
    // (a device or pipe of no end) the run ends as past its limit.
    size_t input_limit = 64 << 20;
    std::vector<WritableRange> writable;
    // Count instructions per function of the program's ELF image (the .elf
    // that rmkit_add_dos_program keeps next to the .COM); empty: no counts.
    std::filesystem::path symbols;
    // The ELF image the .COM was copied from, whose symbols and debug
    // information name a fault's function, source line and calls and tell
    // the stack's bottom; empty: none (run_com of a file takes the one next
    // to it, NAME.elf, when there is one).
    std::filesystem::path elf;
    // The lowest offset the stack may use; a run whose stack pointer goes
    // below it ends with Fault::stack_overflow. Unset: the ELF's
    // __stack_bottom when it has one, else the one the start-up of
    // rmkit_add_dos_program marks in the image's first bytes, else
    // unchecked; 0: unchecked.
    std::optional<uint16_t> stack_bottom;
    // Stops the program where a debugger asks (rmkit-run --gdb); none: it runs.
    detail::Debugger* debugger = nullptr;
};

// Instructions run in one function of the program. A call is counted from
// its first instruction until the stack pointer rises above where it stood
// there (the function has returned), so a tail call counts with its caller.
struct FunctionCount {
    std::string name;         // demangled
    uint64_t instructions = 0;   // in the function itself
    uint64_t inclusive = 0;      // in its calls, callees included
    uint64_t entries = 0;        // times execution reached its first instruction
};

struct ComRun {
    std::string out;   // bytes written to standard output (char_out's among them)
    std::string err;   // bytes written to standard error
    std::optional<uint8_t> exit_status;   // set when the program ended through DOS
    RunEnd end = RunEnd::fault;
    Fault fault = Fault::none;
    // How a run that did not end through DOS ended, with CS:IP ("divide
    // error (INT 00h) at 0192:0345"); empty otherwise. With the ELF: the
    // function and source line too (" in dos_program() at divzero.cpp:8"),
    // then a line "  called from ..." for each call that led there.
    std::string message;
    // The first processor exception the program's own handler took (a
    // divide error its runtime reports itself), told as message is; empty
    // when none.
    std::string handled_exception;
    std::vector<sim::Call> calls;   // the simulated PC's log of the binary's services
    devices::TextScreen screen{};   // the text page as the run left it
    uint64_t instructions = 0;
    // With ComOptions::symbols: the functions that ran, most instructions
    // (callees included) first.
    std::vector<FunctionCount> functions;
};

// Why a file cannot be run as a .COM program, or nullopt when it can.
// `image` receives its bytes.
std::optional<std::string> load_com(const std::filesystem::path& path, std::vector<uint8_t>& image);

// Runs a .COM image (1 to 65,280 bytes) on `pc`, with pc.config()'s command
// line as its command tail. The pc's record keeps the run's output and log.
// The emulator runs it once, in a process of its own, so that nothing the
// engine does can crash or fill this one, and `pc` then takes the state the
// run left there (its record, clock, devices, memory, keys, standard input
// and drive; a stream of standard input is read there, and a host folder
// written there, once). When the engine's process fails, the run ends with
// Fault::emulator and `pc` is left as it was. The files the program left
// open are closed at its end, as DOS closes them.
ComRun run_com_image(std::basic_string_view<uint8_t> image, sim::SimPc& pc,
                     const ComOptions& options = {});

// The same for a file; one that is no .COM gives RunEnd::fault with
// Fault::refused and the reason in message, before anything runs.
ComRun run_com(const std::filesystem::path& path, sim::SimPc& pc, const ComOptions& options = {});

// The keys of a run: each typed when the program next waits for one.
// Standard input is the console with no lines typed unless `stdin_bytes`
// is given, which redirects it from a file of those bytes. The whole run is
// made in a process of its own.
ComRun run_com(const std::filesystem::path& path, const sim::SimConfig& config,
               const std::vector<KeyCode>& keys, std::optional<std::string> stdin_bytes = {},
               const ComOptions& options = {});

// The same on a simulated PC made from `config` and set up by `prepare`,
// both in the run's own process (so `prepare` may give it standard input
// that is read as the program asks for it).
ComRun run_com(const std::filesystem::path& path, const sim::SimConfig& config,
               const std::function<void(sim::SimPc&)>& prepare, const ComOptions& options = {});

// The exit status rmkit-run gives for a run: the program's own when it ended
// through DOS, else one of the runner's below.
inline constexpr int status_refused = 66;   // no .COM program
inline constexpr int status_exception = 200;
inline constexpr int status_unsupported = 201;
inline constexpr int status_outside_image = 202;
inline constexpr int status_outside_segment = 203;
inline constexpr int status_past_limit = 204;
inline constexpr int status_stalled = 205;
inline constexpr int status_vector_left = 206;
inline constexpr int status_stack_overflow = 207;
inline constexpr int status_emulator_failed = 208;
inline constexpr int status_killed = 209;
int exit_status_of(const ComRun& run);

// The calls of a simulated run of the program's source that a binary's run
// can show too: the platform calls a .COM makes with INT, IN, OUT, CLI,
// STI, PUSHF or a read of segment 40h (a binary reads its memory, its data
// segment and its command tail, and pauses, without any).
std::vector<sim::Call> observable_calls(const std::vector<sim::Call>& calls);

}  // namespace rmkit::emu
