// A global in a second file: its constructor runs after the first file's,
// its destructor before.
#include "dos/runtime/noisy.h"

rmkit::dostest::Noisy second_global{'g'};
