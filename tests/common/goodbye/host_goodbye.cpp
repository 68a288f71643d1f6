/*
 * Passes goodbye_main to run_on_host as the program's entry function.
 */
#include <rmkit/platform/host/host_main.h>

#include "common/goodbye/goodbye.h"

int main() { rmkit::host::run_on_host(goodbye_main, false); }
