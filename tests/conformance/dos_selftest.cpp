/*
 * Runs the conformance cases as the body of a DOS program.
 */
#include <rmkit/platform/dos/program.h>
#include "conformance/conformance.h"

void dos_program() { conformance_main(); }
