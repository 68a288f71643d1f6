#include "pager.h"

#include <rmkit/platform/dos/program.h>

void dos_program() { rmkit::pager_main(); }
