// One table of cases at the level of the PC services themselves: handles that
// are not open, page numbers, reads and writes of no bytes, writes to
// standard error. The conformance program runs it on DOS and on the
// simulated PC; the host's tests run it through a scripted operating system.
// Every provider must give the same results.
#pragma once

#include <stdint.h>

namespace conformance {

// The calls a case makes.
enum class Service : uint8_t {
    handle_read,           // of `handle`, `count` bytes
    handle_read_checked,   // of the same
    // `count` bytes to `handle`: what the case expects on the stream it
    // writes, or where it expects nothing, bytes that must not arrive
    handle_write,
    // cursor_set of page 0 to row 5, column 10, then of page `handle` to
    // `count`'s row (high byte) and column; the result is the cursor word of
    // page 0 or of page `handle`.
    cursor_page_0,
    cursor_page,
};

// Each service's routine and a blank, which begin its cases' names.
extern const char* const service_routines[];

struct ServiceCase {
    const char* label;         // the case's name after its routine's
    Service service;
    uint16_t handle;           // or page
    uint16_t count;            // or row and column
    uint16_t result;           // what the call gives, but for a write
    const char* output;        // what the call writes on standard output
    const char* error_output;  // ... on standard error (on DOS: the screen)
};

// A write gives no result: the case checks what the streams received.
constexpr bool has_result(const ServiceCase& c) { return c.service != Service::handle_write; }

extern const ServiceCase service_cases[];
extern const uint16_t service_case_count;

// One line per case: `routine label: [what standard output got]`, then for a call
// with a result ` gives "XXXX" ok` or ` gives "XXXX" FAIL, want "YYYY"`.
void run_service_cases();

}  // namespace conformance
