// rmkit-lines on the host: standard input from a pipe or file, Linux text
// read as DOS text.
#include "examples.h"
#include <rmkit/platform/host/host_main.h>

int main(int argc, char** argv) {
    rmkit::host::take_no_arguments(argc, argv,
                                   "usage: rmkit-lines\n"
                                   "Writes each line of standard input (a pipe or a file)\n"
                                   "with its number.\n");
    rmkit::host::run_on_host(lines_main, false);
}
