/*
 * Increments a thread_local counter, so it needs thread-local storage.
 */
#include <rmkit/platform/dos/program.h>

thread_local int counter;

void dos_program() { ++counter; }
