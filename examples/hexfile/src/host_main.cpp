// hexfile on the host: drive C is the current folder, or RMKIT_DRIVE_C.
#include <rmkit/platform/host/host_main.h>

#include "hexfile.h"

int main(int argc, char** argv) { rmkit::host::run_on_host(hexfile_main, true, argc, argv); }
