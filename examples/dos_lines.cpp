/*
 * Makes the line-numbering filter the entry function of a DOS program.
 */
#include "examples.h"
#include <rmkit/platform/dos/program.h>

void dos_program() { lines_main(); }
