// rmkit-clock on a terminal.
#include "examples.h"
#include <rmkit/platform/host/host_main.h>

namespace {
constexpr char usage[] =
    "usage: rmkit-clock\n"
    "Shows the date and time of the CMOS clock and the BIOS tick count until a key\n"
    "is pressed.\n";
}

int main(int argc, char** argv) {
    // Arguments are dealt with before run_on_host starts the clock, which then runs until a key is
    // pressed.
    rmkit::host::take_no_arguments(argc, argv, usage);
    rmkit::host::run_on_host(clock_main, true);
}
