#include <rmkit/platform/dos/program.h>

// Volatile, so that the link's optimisation keeps the access.
volatile int counter;

void dos_program() { counter = counter + 1; }
