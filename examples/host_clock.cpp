// rmkit-clock on a terminal.
#include "examples/examples.h"
#include <rmkit/platform/host/host_main.h>

int main() { rmkit::host::run_on_host(clock_main, true); }
