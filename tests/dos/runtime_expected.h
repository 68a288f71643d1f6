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

// The same sources optimised for size and not optimised at all.
inline const std::string runtime_programs[] = {"RUNTIME", "RUNTIME0"};

}  // namespace rmkit::dostest
