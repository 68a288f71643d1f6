/*
 * Copies the platform's command tail into a caller's buffer, splits text into words in place, and
 * ends the program.
 */
#include <rmkit/console/command_line.h>

namespace rmkit {

namespace {
bool separates(char character) { return character == ' ' || character == '\t'; }
}  // namespace

// Returns the full tail length, so a result of `size` or more means the copy was cut.
uint16_t con_command_line(char* storage, uint16_t size) {
    const CommandTail tail = platform().command_tail();
    if (size == 0) return tail.length;
    const uint16_t kept = tail.length < size ? tail.length : static_cast<uint16_t>(size - 1);
    for (uint16_t i = 0; i < kept; ++i) storage[i] = static_cast<char>(tail.bytes[i]);
    storage[kept] = '\0';
    return tail.length;
}

// Counts every word but stores and terminates only the first max_words: " a b" with room for one
// returns 2 and leaves words[0] as "a".
uint16_t con_split_words(char* text, const char** words, uint16_t max_words) {
    uint16_t count = 0;
    char* at = text;
    for (;;) {
        while (separates(*at)) ++at;
        if (*at == '\0') return count;
        const bool stored = count < max_words;
        if (stored) words[count] = at;
        ++count;
        while (*at != '\0' && !separates(*at)) ++at;
        if (*at == '\0') return count;
        if (stored) *at = '\0';
        ++at;
    }
}

void con_exit(uint8_t status) {
    // terminate does not come back; the loop makes that plain to the compiler.
    for (;;) platform().terminate(status);
}

}  // namespace rmkit
