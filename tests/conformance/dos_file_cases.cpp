/*
 * Runs the file cases as the body of a DOS program.
 */
#include <rmkit/platform/dos/program.h>
#include "conformance/file_drive.h"

void dos_program() { conformance::run_file_cases(); }
