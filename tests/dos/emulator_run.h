// The same .COM on rmkit's CPU emulator with the same inputs, so a DOSBox
// run is held against the emulator's directly and not only through the
// simulated PC: the outside check that the two agree.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <rmkit/platform/port.h>

namespace rmkit::dostest {

struct EmulatorRun {
    std::string output;
    int status;       // as rmkit-run would exit
    std::string message;   // how a run that did not end through DOS ended
};

// The program from dos_program_dir() with this command tail and these keys,
// each typed when it next waits, loaded `paragraphs_later` than the
// emulator's default, standard input redirected from `stdin_bytes` when
// given; nothing where rmkit is built without the emulator.
std::optional<EmulatorRun> emulator_run(const std::string& program, const std::string& command_line,
                                        const std::vector<KeyCode>& keys, int paragraphs_later = 0,
                                        std::optional<std::string> stdin_bytes = {});

}  // namespace rmkit::dostest
