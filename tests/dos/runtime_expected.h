// What RUNTIME.COM and RUNTIME0.COM must give for each letter on standard
// input, in DOSBox and on the CPU emulator alike.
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

// What every run writes first, the constructors: the first file's global,
// the old-style list from its last entry, the second file's global.
inline const std::string constructed = "+p21+g";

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

// The same sources optimised for size and not optimised at all.
inline const std::string runtime_programs[] = {"RUNTIME", "RUNTIME0"};

}  // namespace rmkit::dostest
