/*
 * An empty dos_program, with no data or calls of its own.
 */
#include <rmkit/platform/dos/program.h>

void dos_program() {}
