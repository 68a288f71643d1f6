// Standard input line by line, for a filter: a DOS read of a redirected file
// takes as many bytes as it is asked for, across lines, so the bytes a read
// brought beyond the line wait in a reader the caller keeps for the next line.
#pragma once

#include <stdint.h>

namespace rmkit {

// The bytes read from standard input and not yet handed out, held in
// storage the caller lends for as long as it reads:
//     char held[4096];
//     TextLineReader reader{held, sizeof held};
// Each read asks for as many bytes as the storage has room for, so a
// redirected file comes in blocks of its size; at the console a read takes
// one typed line (130 bytes hold the longest and its CR LF). The storage
// holds at least 2 bytes (a CR and the byte after it).
struct TextLineReader {
    constexpr TextLineReader(char* storage, uint16_t size) : held(storage), capacity(size) {}

    char* held;
    uint16_t capacity;
    uint16_t start = 0;   // the first held byte not yet handed out
    uint16_t count = 0;   // held bytes, handed out or not
    bool at_end = false;  // a read gave no bytes: standard input has ended
    uint16_t error = 0;   // DOS's code for the read that failed, once one has
};

enum class TextLineEnd : uint8_t {
    line,          // a whole line (its CR LF or LF, or the end of input, ended it)
    cut,           // a line longer than the storage: its first size - 1 bytes
    end_of_input,  // no line left: nothing stored but the NUL
    read_error,    // standard input failed (the reader's error says how):
                   // nothing stored but the NUL, and every later call the same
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
// bytes held do not hold the line's end. A read that fails ends the line
// being gathered as the end of input would; the call after gives the error.
TextLine con_read_text_line(TextLineReader& reader, char* storage, uint16_t size);

}  // namespace rmkit
