// Example programs built on the toolkit alone, so the same files build for
// the host and as DOS .COM programs; each platform supplies a small main.
#pragma once

// Date, time and tick count, updated as they change until a key is pressed.
void clock_main();

// Key code, scan code and character of each keystroke until Esc.
void keys_main();

// The command line between brackets, then one line per word; ends with the
// number of words as its exit status.
[[noreturn]] void args_main();

// Each line of standard input with its number: "3: text", or "3> text" for
// one cut to fit.
void lines_main();
