/*
 * Takes one int from operator new and keeps its pointer.
 */
#include <rmkit/platform/dos/program.h>

int* allocated;

void dos_program() { allocated = new int{1}; }
