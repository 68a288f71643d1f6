// A DOS program run in DOSBox with keys typed at it: KEYFEED.COM, resident
// before it, stores each key in the BIOS keyboard buffer when the program
// waits for one, so no key arrives while the program is busy and none is
// dropped or repeated, however slow the machine. Standard output is
// redirected to a file and the exit status read back through ERRORLEVEL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rmkit/platform/port.h>

namespace rmkit::dostest {

struct TypedRun {
    std::string problem;  // empty when the run went through
    std::string output;
    std::optional<int> status;
};

// A .COM and how it is started: what is typed after its name (arguments and
// redirections) and the files put beside it first.
struct TypedProgram {
    std::filesystem::path image;
    std::string after_name;
    std::vector<std::pair<std::string, std::string>> files;   // name, bytes
};

// The most keys one run types.
inline constexpr size_t max_typed_keys = 64;

// Runs `program` and types `keys`, BIOS key codes, one each time it waits.
TypedRun run_typed(const TypedProgram& program, const std::vector<KeyCode>& keys);

// The same for a .COM from dos_program_dir(), started with no arguments.
TypedRun run_typed(const std::string& program, const std::vector<KeyCode>& keys);

}  // namespace rmkit::dostest
