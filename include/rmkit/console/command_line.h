// What DOS hands a program and takes back from it: the command line typed
// after the program's name, and the exit status.
#pragma once

#include <stdint.h>

#include <rmkit/platform/port.h>

namespace rmkit {

// The longest command line DOS passes.
inline constexpr uint16_t con_command_line_max = command_tail_max;

// The command line as DOS passes it, as a text: the bytes after the
// program's name, usually starting with a blank. Writes at most `size` bytes
// including the NUL, so at most con_command_line_max + 1 (127); a line that
// does not fit is cut to size - 1 bytes, and a size of 0 stores nothing.
// Returns the line's whole length: a result of `size` or more says it was cut.
uint16_t con_command_line(char* storage, uint16_t size);

// Splits `text` in place into its words. Blanks and tabs separate words and
// nothing else is special: a quote is a character of its word, as DOS passes
// it. Stores a pointer to each word in `words` and turns the separator after
// it into a NUL, for at most `max_words` words; past them nothing is written
// and the text is left as it is. Writes only inside the text and `words`.
// Returns the number of words in the whole text: more than max_words says
// that the last ones were not stored.
uint16_t con_split_words(char* text, const char** words, uint16_t max_words);

// Ends the program with `status` as its exit status (ERRORLEVEL to a batch file).
[[noreturn]] void con_exit(uint8_t status);

}  // namespace rmkit
