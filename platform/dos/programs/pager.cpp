/*
 * Makes rmkit::pager_main the whole body of the DOS program.
 */
#include "app/pager.h"

#include "platform/dos/program.h"

void dos_program() { rmkit::pager_main(); }
