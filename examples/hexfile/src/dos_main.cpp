/*
 * Hands the DOS entry point dos_program straight on to hexfile_main.
 */
#include <rmkit/platform/dos/program.h>

#include "hexfile.h"

void dos_program() { hexfile_main(); }
