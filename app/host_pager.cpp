// rmkit-pager: the pager on a terminal.
#include "app/pager.h"
#include <rmkit/platform/host/host_main.h>

int main() { rmkit::host::run_on_host(rmkit::pager_main, true); }
