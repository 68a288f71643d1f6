// The .COM runner on any image and command line: the first byte is the
// command line's length (up to 126), then the line, then the image. Every
// run must end, with a line saying how when it did not end through DOS, and
// within its instruction limit; the runner itself must neither crash nor
// touch memory outside its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>
#include "fuzz_check.h"

namespace {

using rmkit::fuzz::require;
using rmkit::emu::RunEnd;

constexpr uint64_t instruction_limit = 20'000;
// Small, so that runs reach the limits of calls and output too.
constexpr size_t call_limit = 2'000;
constexpr size_t output_limit = 8'192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t line_length = data[0] % (rmkit::command_tail_max + 1);
    if (size < 1 + line_length + 1) return 0;
    const size_t image_size = size - 1 - line_length;
    if (image_size > rmkit::emu::max_com_bytes) return 0;

    rmkit::sim::SimConfig config;
    config.command_line.assign(reinterpret_cast<const char*>(data + 1), line_length);
    config.run_limit_ns = 100 * rmkit::sim::ns_per_ms;
    rmkit::sim::SimPc pc{config};
    pc.redirected_input("abc\r\n");
    pc.type_when_waited(rmkit::KeyCode::of(0x10, 'q'));
    rmkit::emu::ComOptions options;
    options.instruction_limit = instruction_limit;
    options.call_limit = call_limit;
    options.output_limit = output_limit;

    const rmkit::emu::ComRun run =
        rmkit::emu::run_com_image({data + 1 + line_length, image_size}, pc, options);
    const bool through_dos = run.end == RunEnd::terminated || run.end == RunEnd::returned;
    require(through_dos == run.exit_status.has_value(), "an exit status exactly when DOS ended the run");
    require(through_dos == run.message.empty(), "a line for every run DOS did not end");
    require(run.instructions <= instruction_limit + 1, "the instruction limit holds");
    require((run.end == RunEnd::fault) != (run.fault == rmkit::emu::Fault::none),
            "a fault kind exactly for a faulted run");
    require(run.message.find('\n') == std::string::npos, "one line");
    require(run.fault != rmkit::emu::Fault::emulator, "the engine never fails on any image");
    // One service past the limit at most: a write of up to 65,535 bytes.
    require(run.out.size() + run.err.size() <= output_limit + 0xFFFF, "the output limit holds");
    require(run.calls.size() <= call_limit + 1, "the call limit holds");
    return 0;
}
