// rmkit-pager: the pager on a terminal.
#include "pager.h"
#include <rmkit/platform/host/host_main.h>

namespace {
constexpr char usage[] =
    "usage: rmkit-pager\n"
    "Shows rmkit's data block as a hex and character dump, one screen at a time:\n"
    "a key after each screen, then X and one more key, whose character code is\n"
    "the exit status. Keys come from the terminal; the dump goes to standard output.\n";
}

int main(int argc, char** argv) {
    // Arguments are dealt with before the first screen is written or a key awaited.
    rmkit::host::take_no_arguments(argc, argv, usage);
    // Control does not come back from pager_main; a last key of 'A' gives status 65.
    rmkit::host::run_on_host(pager::pager_main, true);
}
