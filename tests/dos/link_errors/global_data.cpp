/*
 * Increments a zero-initialised global, so it needs static storage of its own.
 */
#include <rmkit/platform/dos/program.h>

int counter;

void dos_program() { ++counter; }
