// ONETEXT.COM: a program that writes one text, so its size is what the
// smallest useful .COM carries.
#include <rmkit/console/console.h>
#include <rmkit/platform/dos/program.h>

void dos_program() { rmkit::con_write_text("rmkit\r\n"); }
