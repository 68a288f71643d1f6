// shownum as a DOS .COM: the start-up calls dos_program once the globals are
// constructed.
#include <rmkit/platform/dos/program.h>

#include "shownum.h"

void dos_program() { shownum_main(); }
