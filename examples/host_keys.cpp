// rmkit-keys on a terminal.
#include "examples.h"
#include <rmkit/platform/host/host_main.h>

namespace {
constexpr char usage[] =
    "usage: rmkit-keys\n"
    "Shows the BIOS key code, scan code and character of each key pressed; Esc ends.\n";
}

int main(int argc, char** argv) {
    rmkit::host::take_no_arguments(argc, argv, usage);
    // keys_main shows each key before testing it, so Esc gets its own line before the program
    // ends.
    rmkit::host::run_on_host(keys_main, true);
}
