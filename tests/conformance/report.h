// How the conformance program writes its lines: through the toolkit's own
// console routines, so it needs nothing beyond the core.
#pragma once

#include <stdint.h>

namespace conformance {

void write(const char* text);
// A text with control bytes and bytes from 7Fh up shown as escapes.
void write_visible(const char* text);
void end_line();
// The label of a line whose rest an output routine writes.
void show(const char* label);

bool same(const char* a, const char* b);
void put(char* out, const char* text);
const char* yes_no(bool value);

// One checked line: `name: "got" ok`, or `name: "got" FAIL, want "want"`.
void check(const char* name, const char* got, const char* want);
// The same line for a case that compared something other than the texts.
void check_that(const char* name, const char* got, const char* want, bool passed);

void run_checked_cases();
void run_read_line_cases();
void run_shown_cases(uint16_t data_segment);

}  // namespace conformance
