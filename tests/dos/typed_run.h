// A DOS program run in DOSBox as a person uses it: DOSBox's window on a
// virtual X display, keys typed into it one by one with pauses between them,
// standard output redirected to a file and the exit status read back
// through ERRORLEVEL.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rmkit::dostest {

struct TypedRun {
    std::string problem;  // empty when the run went through
    std::string output;
    std::optional<int> status;
};

// Runs `program` (a .COM from dos_program_dir()) and types `keys`, X key
// names such as "space", "q", "Escape", "F1".
TypedRun run_typed(const std::string& program, const std::vector<std::string>& keys);

}  // namespace rmkit::dostest
