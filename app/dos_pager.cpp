/*
 * Hands the DOS program's entry to the pager, which never returns.
 */
#include "pager.h"

#include <rmkit/platform/dos/program.h>

void dos_program() { pager::pager_main(); }
