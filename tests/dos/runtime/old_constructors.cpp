// A .ctors list as older compilers emit it, run from its last entry to its
// first.
#include <rmkit/platform/port.h>

extern "C" void old_constructor_1() {
    rmkit::platform().handle_write(rmkit::stdout_handle, "1", 1);
}
extern "C" void old_constructor_2() {
    rmkit::platform().handle_write(rmkit::stdout_handle, "2", 1);
}

asm(".section .ctors, \"aw\"\n\t"
    ".long old_constructor_1\n\t"
    ".long old_constructor_2\n\t"
    ".previous");
