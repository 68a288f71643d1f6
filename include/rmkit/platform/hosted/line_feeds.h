// Linux text as DOS text: a line that ends in LF alone arrives ending in CR
// LF, so a DOS program's line reading ends it where a Linux user expects.
// Shared by the host's standard input and the simulated PC's redirected file.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace rmkit::hosted {

// How standard input's bytes reach a program that is not at the console.
enum class InputText {
    dos,         // each LF that no CR comes before as CR LF
    unchanged,   // byte for byte, for binary input
};

struct Expansion {
    size_t taken;   // bytes of the input used
    size_t given;   // bytes stored
};

// Copies bytes until the input ends or the room is full, giving a CR before
// each LF that follows no CR. The last byte before a call is remembered, so a
// CR LF split across two calls stays as it is, and a lone LF that finds room
// for its CR alone gives that CR now and stays untaken for the next call.
class LineFeedExpander {
public:
    Expansion expand(const uint8_t* from, size_t count, uint8_t* to, size_t room);

private:
    bool after_cr_ = false;
};

}  // namespace rmkit::hosted
