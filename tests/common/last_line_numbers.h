// The line filter built to number its first line 4,294,967,294: the inputs
// that reach the last number a 32-bit count holds and pass it, and what
// the filter gives for each, on the host and as a .COM alike.
#pragma once

#include "examples.h"

namespace rmkit::testing {

struct LastNumbersCase {
    const char* input;
    const char* out;
    int status;
};

inline constexpr LastNumbersCase last_numbers_cases[] = {
    {"one\ntwo\n", "4294967294: one\r\n4294967295: two\r\n", 0},
    {"one\ntwo\nthree\nfour\n", "4294967294: one\r\n4294967295: two\r\n", lines_too_many},
};

// Standard error for a case: one line when the count stopped it.
inline const char* last_numbers_err(const LastNumbersCase& c) {
    return c.status ? "lines: more than 4294967295 lines: stopped\r\n" : "";
}

}  // namespace rmkit::testing
