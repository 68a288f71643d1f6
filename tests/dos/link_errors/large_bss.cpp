#include <stdint.h>

#include <rmkit/platform/dos/program.h>

// Volatile, so that the link's optimisation keeps the buffer.
volatile uint8_t buffer[62000];

void dos_program() { buffer[0] = 1; }
