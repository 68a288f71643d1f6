// Example programs built on the toolkit alone, so the same files build for
// the host and as DOS .COM programs; each platform supplies a small main.
#pragma once

#include <stdint.h>

// Date, time and tick count, updated as they change until a key is pressed.
void clock_main();

// Key code, scan code and character of each keystroke until Esc.
void keys_main();

// The command line between brackets, then one line per word; ends with the
// number of words as its exit status.
[[noreturn]] void args_main();

// Each line of standard input with its number: "3: text", or "3> text" for
// one cut to fit (its first lines_kept bytes; the rest of it is dropped). A
// failing read of standard input ends it with one line on standard error
// and lines_read_error, a line past number 4,294,967,295 with lines_too_many.
void lines_main();
inline constexpr uint16_t lines_kept = 79;
inline constexpr uint8_t lines_too_many = 65;
inline constexpr uint8_t lines_read_error = 66;
