// The mark a .COM program's start-up leaves in its first bytes, offset
// 0100h, so that a runner without the ELF knows where the stack's bottom
// is: a short jump over the mark, its two letters, then the offset of the
// stack's bottom (the word below it is the guard's), low byte first. The
// start-up (start.S) writes it and the emulator reads it; the DOS build's
// assembler includes this header too, so only macros are seen there.
#ifndef RMKIT_PLATFORM_DOS_STACK_MARK_H
#define RMKIT_PLATFORM_DOS_STACK_MARK_H

// The bytes after the jump's opcode: its distance, the two letters.
#define RMKIT_STACK_MARK_JUMP 0xEB
#define RMKIT_STACK_MARK_DISTANCE 4
#define RMKIT_STACK_MARK_FIRST 'S'
#define RMKIT_STACK_MARK_SECOND 'B'

#ifndef __ASSEMBLER__

#include <stddef.h>
#include <stdint.h>

namespace rmkit::dos {

// Bytes of the mark from the image's start (offset 0100h).
inline constexpr size_t stack_mark_bytes = 2 + RMKIT_STACK_MARK_DISTANCE;

// The stack's bottom that `image` (the .COM's bytes, its first at offset
// 0100h) marks, or 0 when it carries no mark.
constexpr uint16_t marked_stack_bottom(const uint8_t* image, size_t size) {
    if (size < stack_mark_bytes || image[0] != RMKIT_STACK_MARK_JUMP ||
        image[1] != RMKIT_STACK_MARK_DISTANCE || image[2] != RMKIT_STACK_MARK_FIRST ||
        image[3] != RMKIT_STACK_MARK_SECOND)
        return 0;
    return static_cast<uint16_t>(image[4] | image[5] << 8);
}

}  // namespace rmkit::dos

#endif  // __ASSEMBLER__
#endif  // RMKIT_PLATFORM_DOS_STACK_MARK_H
