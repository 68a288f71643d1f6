/*
 * Defines the program's DOS entry point, which just runs the shared banner.
 */
#include <rmkit/platform/dos/program.h>

#include "banner.h"

void dos_program() { banner_main(); }
