// EMPTY.COM: a program that does nothing, so its size is what every .COM
// carries: the start-up and the way out.
#include <rmkit/platform/dos/program.h>

void dos_program() {}
