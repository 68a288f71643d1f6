// rmkit-lines on the host: standard input from a pipe or file, Linux text
// read as DOS text.
#include "examples.h"
#include <rmkit/platform/host/host_main.h>

int main(int argc, char** argv) {
    // The arguments are dealt with before the filter starts, since lines_main reads only standard
    // input. The limit in the text is the largest 32-bit number: lines_main stops at the line
    // after it instead of letting its counter wrap to 0.
    rmkit::host::take_no_arguments(argc, argv,
                                   "usage: rmkit-lines\n"
                                   "Writes each line of standard input (a pipe or a file) with its\n"
                                   "number, as \"3: text\" and a CR LF. A line longer than 79 bytes\n"
                                   "is cut: its first 79 bytes are written as \"3> text\" and the\n"
                                   "rest of it is dropped. Lines end at LF or CR LF.\n"
                                   "Exit status: 0 at the end of input, 66 when standard input\n"
                                   "cannot be read (one line on standard error), 65 after line\n"
                                   "4294967295.\n");
    rmkit::host::run_on_host(lines_main, false);
}
