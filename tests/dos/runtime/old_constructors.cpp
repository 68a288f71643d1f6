// A .ctors list as older compilers emit it, run from its last entry to its
// first, after the constructors the compiler lists itself. The functions
// here are named only in assembly, which the link-time optimisation does
// not read: [[gnu::used]] keeps them.
#include <rmkit/console/console.h>

extern "C" [[gnu::used]] void old_constructor_1() { rmkit::con_write_text("1"); }
extern "C" [[gnu::used]] void old_constructor_2() { rmkit::con_write_text("2"); }
// Listed in listed.S.
extern "C" [[gnu::used]] void listed_constructor() { rmkit::con_write_text("3"); }

asm(".section .ctors, \"aw\"\n\t"
    ".long old_constructor_1\n\t"
    ".long old_constructor_2\n\t"
    ".previous");
