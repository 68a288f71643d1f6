// EVERYOP.COM: stores the address of each platform operation, so that its
// link fails, naming the operation, where the DOS provider defines none.
// It is built, never run.
#include <rmkit/platform/dos/program.h>
#include <rmkit/platform/port.h>

namespace {

// The operation's address goes to memory an asm statement reads, so it
// stays in the program.
template <typename Operation>
void keep(Operation operation) {
    asm volatile("" : : "m"(operation));
}

}  // namespace

void dos_program() {
#define RMKIT_PLATFORM_OP(name, ...) keep(&rmkit::PlatformPort::name);
#include <rmkit/platform/operations.def>
}
