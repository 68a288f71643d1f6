// A DOS program run in DOSBox as a person uses it: DOSBox's window on a
// virtual X display, keys typed into it one by one with pauses between them,
// standard output redirected to a file and the exit status read back
// through ERRORLEVEL.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Runs `program` and types `keys`, X key names such as "space", "q",
// "Escape", "F1".
TypedRun run_typed(const TypedProgram& program, const std::vector<std::string>& keys);

// The same for a .COM from dos_program_dir(), started with no arguments.
TypedRun run_typed(const std::string& program, const std::vector<std::string>& keys);

}  // namespace rmkit::dostest
