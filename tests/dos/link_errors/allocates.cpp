#include <rmkit/platform/dos/program.h>

// Volatile, so that the link's optimisation keeps the allocation.
int* volatile allocated;

void dos_program() { allocated = new int{1}; }
