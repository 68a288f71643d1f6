// Standard input line by line, for a filter: a DOS read of a redirected file
// takes as many bytes as it is asked for, across lines, so the bytes a read
// brought beyond the line wait in a reader the caller keeps for the next line.
#pragma once

#include <stdint.h>

namespace rmkit {

// The bytes read from standard input and not yet handed out. Zero-initialise
// one (TextLineReader reader{};) and pass it to every call.
struct TextLineReader {
    static constexpr uint16_t capacity = 128;   // a console line and its CR LF
    char held[capacity];
    uint16_t start;    // the first held byte not yet handed out
    uint16_t count;    // held bytes, handed out or not
    bool at_end;       // a read gave no bytes: standard input has ended
};

enum class TextLineEnd : uint8_t {
    line,          // a whole line (its CR LF or LF, or the end of input, ended it)
    cut,           // a line longer than the storage: its first size - 1 bytes
    end_of_input,  // no line left: nothing stored but the NUL
};

struct TextLine {
    uint16_t length;   // bytes stored before the NUL
    TextLineEnd end;
};

// The next line of standard input into `storage` as a text of at most `size`
// bytes with its NUL. A line ends at CR LF, at LF, or at the end of input (a
// last line without a line end is a line all the same); the line end is not
// stored. A longer line is cut to fit and the rest of it, up to its end, is
// passed over, so the next call gives the next line. A size of 0 stores
// nothing. Reads standard input through the DOS read service only when the
// bytes held do not hold the line's end.
TextLine con_read_text_line(TextLineReader& reader, char* storage, uint16_t size);

}  // namespace rmkit
