// shownum on a Linux terminal: the arguments become the DOS command line.
#include <rmkit/platform/host/host_main.h>

#include "shownum.h"

int main(int argc, char** argv) { rmkit::host::run_on_host(shownum_main, true, argc, argv); }
