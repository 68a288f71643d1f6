// What RUNTIME.COM, RUNTIME0.COM and RUNNOLTO.COM must give for each letter
// on standard input, in DOSBox and on the CPU emulator alike.
#pragma once

#include <string>
#include <vector>

namespace rmkit::dostest {

struct RuntimeCase {
    const char* name;
    char letter;
    std::string output;
    int status;
};

std::vector<RuntimeCase> runtime_cases();

// What every run writes first, the constructors: the first C++ file's
// global, the second file's, in the order of the sources although the link
// optimises them as one; then the entry an assembly source lists, though
// it comes first; then the old-style list of the file between the two,
// from its last entry: such lists follow the compiler's own entries.
inline const std::string constructed = "+p+g321";

// The status of a program the runtime stops.
inline constexpr int abort_status = 3;

// The divisions the processor refuses: 16-bit by zero, 32-bit by zero,
// INT32_MIN / -1. Each writes "at CS:offset" of the function that divides,
// then the divide-error handler's report.
inline constexpr char divide_letters[] = {'w', 'l', 'm'};

// True when `output`, all of a divide case's run, is that: the constructors'
// and the letter's lines, the place, and a report in the same segment at an
// address inside the function.
bool divide_reported(char letter, const std::string& output);

// The same sources optimised for size, not optimised at all, and optimised
// for size outside the link-time optimisation.
inline const std::string runtime_programs[] = {"RUNTIME", "RUNTIME0", "RUNNOLTO"};

}  // namespace rmkit::dostest
