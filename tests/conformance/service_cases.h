// One table of cases at the level of the PC services themselves: handles that
// are not open, page numbers, reads and writes of no bytes, writes to
// standard error. The conformance program runs it on DOS and on the
// simulated PC; the host's tests run it through a scripted operating system.
// Every provider must give the same results.
#pragma once

#include <stdint.h>

namespace conformance {

struct ServiceCase {
    const char* name;
    uint16_t (*call)();        // makes the call; gives its result, if it has one
    bool has_result;
    uint16_t result;
    const char* output;        // what the call writes on standard output
    const char* error_output;  // ... on standard error (on DOS: the screen)
};

extern const ServiceCase service_cases[];
extern const uint16_t service_case_count;

// One line per case: `name: [what standard output got]`, then for a call
// with a result ` gives "XXXX" ok` or ` gives "XXXX" FAIL, want "YYYY"`.
void run_service_cases();

}  // namespace conformance
