/*
 * Makes goodbye_main the body of the DOS program's entry function.
 */
#include <rmkit/platform/dos/program.h>

#include "common/goodbye/goodbye.h"

void dos_program() { goodbye_main(); }
