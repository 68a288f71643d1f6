#include <rmkit/platform/dos/program.h>
#include "tests/conformance/conformance.h"

void dos_program() { conformance_main(); }
