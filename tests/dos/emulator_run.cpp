/*
 * Runs a built .COM on the CPU emulator where RMKIT_DOS_TESTS_EMU is defined and hands back its
 * output, exit status and message. In other builds the same function gives nothing, so callers
 * compile either way and must check the result.
 */
#include "dos/emulator_run.h"

#include "dos/dosbox_run.h"

#ifdef RMKIT_DOS_TESTS_EMU
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_config.h>

#include <utility>
#endif

namespace rmkit::dostest {

std::optional<EmulatorRun> emulator_run(const std::string& program, const std::string& command_line,
                                        const std::vector<KeyCode>& keys, int paragraphs_later,
                                        std::optional<std::string> stdin_bytes) {
#ifdef RMKIT_DOS_TESTS_EMU
    sim::SimConfig config;
    config.command_line = command_line;
    emu::ComOptions options;
    // Segments count in 16-byte paragraphs, so 1 loads the program 16 bytes higher.
    options.psp_segment = static_cast<uint16_t>(options.psp_segment + paragraphs_later);
    const emu::ComRun run = emu::run_com(dos_program_dir() / program, config, keys, std::move(stdin_bytes), options);
    return EmulatorRun{run.out, emu::exit_status_of(run), run.message};
#else
    (void)program, (void)command_line, (void)keys, (void)paragraphs_later, (void)stdin_bytes;
    return std::nullopt;
#endif
}

}  // namespace rmkit::dostest
