// Recurses 400 frames of 64 bytes deep, past a stack of 4096, with no DOS call on the way.
#include <rmkit/platform/dos/program.h>

[[gnu::noinline]] unsigned depth(unsigned n, volatile char* up) {
    volatile char frame[64];
    frame[0] = up ? up[0] : 0;
    if (n == 0) return frame[0];
    return depth(n - 1, frame) + 1;
}

void dos_program() { depth(400, nullptr); }
