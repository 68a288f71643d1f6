/*
 * Loads a .COM file, runs it in the emulator and turns the outcome into a ComRun, an exit status
 * or a filtered list of calls. The path-taking entry points go through load_com first, and a file
 * it turns down becomes a finished run with a fault, not an exception. The run itself happens in a
 * forked process, so what the program does to the simulated PC reaches the caller only through the
 * returned ContainedRun. With a debugger set, the same code runs directly in the calling process.
 */
#include <rmkit/platform/emu/com_run.h>

#include <errno.h>
#include <string.h>

#include <fstream>
#include <iterator>

#include "platform/emu/contained_run.h"
#include "platform/emu/machine.h"
#include "platform/emu/reach.h"

namespace rmkit::emu {

// Gives nullopt once `image` holds the program, otherwise the reason as a sentence for the user.
// The kind of file is checked before the open, since opening a pipe can itself block.
std::optional<std::string> load_com(const std::filesystem::path& path, std::vector<uint8_t>& image) {
    std::error_code error;
    // With an error code this does not throw: a missing path passes both checks below and is
    // reported by the failed open.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) return path.string() + " is a directory";
    // A pipe or a device would be waited on or read without end.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path.string() + " is no regular file";
    auto too_large = [&](uintmax_t size) {
        return path.string() + " holds " + std::to_string(size) +
               " bytes, more than the 65,280 of a .COM program";
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return path.string() + " cannot be read: " + strerror(errno);
    // Told before a large file is read whole.
    const uintmax_t size = std::filesystem::file_size(path, error);
    // On failure file_size gives the largest uintmax_t, so without the test of `error` an unknown
    // size would be reported as too large.
    if (!error && size > max_com_bytes) return too_large(size);
    image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return path.string() + " cannot be read";
    if (image.empty()) return path.string() + " is empty";
    // Checked again on the bytes read, as the size may have been unavailable above or the file may
    // have grown since.
    if (image.size() > max_com_bytes) return too_large(image.size());
    // DOS runs a file that starts with this signature as an .EXE, whatever its name.
    if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z')
        return path.string() + " is an .EXE program (it starts with MZ), not a .COM";
    return std::nullopt;
}

namespace {

ComRun run_here(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options) {
    return detail::Machine{image, pc, options}.run();
}

// Shaped as a run that ended in a fault, so exit_status_of gives status_refused for it.
ComRun refusal(std::string reason) {
    ComRun run;
    run.end = RunEnd::fault;
    run.fault = Fault::refused;
    run.message = std::move(reason);
    return run;
}

// The ELF image next to the .COM, unless the options name one.
ComOptions with_elf_beside(const std::filesystem::path& path, const ComOptions& options) {
    ComOptions with_elf = options;
    if (!options.elf.empty()) return with_elf;
    std::filesystem::path beside = path;
    // For example, demo.com looks for demo.elf in the same directory; if that is no regular file,
    // `elf` stays empty.
    beside.replace_extension(".elf");
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) with_elf.elf = beside;
    return with_elf;
}

}  // namespace

// The run is made once, in a process of its own, and the caller's machine
// takes the state it left there. A debugger's session is the user's own,
// run here.
ComRun run_com_image(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options) {
    if (options.debugger) return run_here(image, pc, options);
    detail::ContainedRun done = detail::contained(
        [&] {
            ComRun run = run_here(image, pc, options);
            // The child changed its own copy of `pc`, so the state has to travel back with the
            // result.
            return detail::ContainedRun{std::move(run), pc.state()};
        },
        options.psp_segment);
    // Without a state, as when the engine's process crashed, `pc` stays as it was before the run.
    if (done.machine) pc.restore(*done.machine);
    return std::move(done.run);
}

ComRun run_com(const std::filesystem::path& path, sim::SimPc& pc, const ComOptions& options) {
    std::vector<uint8_t> image;
    if (std::optional<std::string> refused = load_com(path, image)) return refusal(std::move(*refused));
    return run_com_image({image.data(), image.size()}, pc, with_elf_beside(path, options));
}

ComRun run_com(const std::filesystem::path& path, const sim::SimConfig& config,
               const std::function<void(sim::SimPc&)>& prepare, const ComOptions& options) {
    std::vector<uint8_t> image;
    if (std::optional<std::string> refused = load_com(path, image)) return refusal(std::move(*refused));
    const ComOptions with_elf = with_elf_beside(path, options);
    // The machine is built and prepared inside the child, so whatever `prepare` changes in the
    // caller's variables is lost there, except under a debugger. No state goes back, since the
    // machine ends with the run.
    auto run = [&] {
        sim::SimPc pc{config};
        prepare(pc);
        return detail::ContainedRun{run_here({image.data(), image.size()}, pc, with_elf), std::nullopt};
    };
    if (options.debugger) return run().run;
    return detail::contained(run, options.psp_segment).run;
}

ComRun run_com(const std::filesystem::path& path, const sim::SimConfig& config,
               const std::vector<KeyCode>& keys, std::optional<std::string> stdin_bytes,
               const ComOptions& options) {
    return run_com(
        path, config,
        [&](sim::SimPc& pc) {
            for (const KeyCode key : keys) pc.type_when_waited(key);
            // Moved out, so this preparation is good for one call only.
            if (stdin_bytes) pc.redirected_input(std::move(*stdin_bytes));
        },
        options);
}

int exit_status_of(const ComRun& run) {
    switch (run.end) {
    case RunEnd::terminated:
    case RunEnd::returned:
        return run.exit_status.value_or(0);
    case RunEnd::stalled:
        return status_stalled;
    case RunEnd::past_limit:
        return status_past_limit;
    case RunEnd::fault:
        break;
    }
    switch (run.fault) {
    case Fault::refused: return status_refused;
    case Fault::unsupported: return status_unsupported;
    case Fault::outside_image: return status_outside_image;
    case Fault::outside_segment: return status_outside_segment;
    case Fault::vector_left: return status_vector_left;
    case Fault::stack_overflow: return status_stack_overflow;
    case Fault::emulator: return status_emulator_failed;
    case Fault::killed: return status_killed;
    // Both leave the switch for status_exception, the fallback for a fault with no status of its
    // own.
    case Fault::exception:
    case Fault::none: break;
    }
    return status_exception;
}

// Copies the calls whose reach is not `unseen`, in their original order.
std::vector<sim::Call> observable_calls(const std::vector<sim::Call>& calls) {
    std::vector<sim::Call> seen;
    for (const sim::Call& call : calls)
        if (detail::reach_of(call.op) != detail::Reach::unseen) seen.push_back(call);
    return seen;
}

}  // namespace rmkit::emu
