#include <stdint.h>

#include <rmkit/platform/dos/program.h>

uint8_t buffer[62000];

void dos_program() { buffer[0] = 1; }
