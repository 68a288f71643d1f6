/*
 * Called from Early's constructor, this reaches the pure hook, not a derived override.
 */
#include "dos/runtime/early.h"

void rmkit::dostest::call_hook(Early& early) { early.hook(); }
