/*
 * Runs goodbye_main on a simulated PC; run_as_process exits the process itself.
 */
#include <rmkit/platform/sim/run_as_process.h>

#include "common/goodbye/goodbye.h"

int main() { rmkit::sim::run_as_process(goodbye_main); }
