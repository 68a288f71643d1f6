/*
 * Makes clock_main the whole body of the DOS program.
 */
#include "examples/examples.h"
#include "platform/dos/program.h"

void dos_program() { clock_main(); }
