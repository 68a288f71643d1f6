/*
 * Makes colours_main, which the tests also run simulated, a DOS program.
 */
#include <rmkit/platform/dos/program.h>

#include "colours.h"

void dos_program() { colours_main(); }
