/*
 * Pairs an empty program with a gnu::destructor function whose volatile store must stay.
 */
#include <rmkit/platform/dos/program.h>

volatile int ended;

[[gnu::destructor]] void at_end() { ended = 1; }

void dos_program() {}
