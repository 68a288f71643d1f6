// rmkit-args on the host: the arguments after the program's name are its
// command line.
#include "examples.h"
#include <rmkit/platform/host/host_main.h>

int main(int argc, char** argv) { rmkit::host::run_on_host(args_main, false, argc, argv); }
