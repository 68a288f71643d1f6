/*
 * A program that writes one short text, then returns.
 */
#include <rmkit/console/console.h>
#include <rmkit/platform/dos/program.h>

void dos_program() { rmkit::con_write_text("small"); }
