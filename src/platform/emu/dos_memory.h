// Conventional memory as DOS keeps it for a .COM program: the program owns
// every paragraph from its prefix to the end of memory when it starts; a
// resize (INT 21h 4Ah) gives some back, an allocation (48h) takes a block
// of what is free, each block behind its one-paragraph arena header.
#pragma once

#include <stdint.h>

#include <map>

namespace rmkit::emu::detail {

// A DOS memory function's answer: error 0 and the value (a segment), or
// DOS's error code and, for too little memory, the largest size possible.
struct MemoryAnswer {
    uint16_t error;
    uint16_t value;
};

class DosMemory {
public:
    DosMemory(uint16_t program_segment, uint16_t end_segment);

    MemoryAnswer allocate(uint16_t paragraphs);
    uint16_t free(uint16_t segment);   // DOS's error code, 0 when freed
    MemoryAnswer resize(uint16_t segment, uint16_t paragraphs);

    // Whether a linear address lies in a block the program was given by an
    // allocation (the program's own segment aside).
    bool allocated(uint32_t linear) const;

private:
    // The paragraphs a block at `segment` could grow to: up to the next
    // block's header or the end of memory.
    uint32_t room_of(uint16_t segment) const;

    uint16_t program_segment_;
    uint16_t end_segment_;
    std::map<uint16_t, uint16_t> blocks_;   // segment of the data -> paragraphs
};

}  // namespace rmkit::emu::detail
