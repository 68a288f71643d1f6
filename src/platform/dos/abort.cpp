// Faults the compiler leaves to the runtime: they end the program with a
// message rather than jump to address 0.
#include <rmkit/console/console.h>
#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"

namespace rmkit::dos {

void abort_with(const char* message) {
    constexpr char line_end[] = "\r\n";
    dos_port.handle_write(stderr_handle, message, con_text_length(message));
    dos_port.handle_write(stderr_handle, line_end, sizeof line_end - 1);
    end_program(abort_status);
}

}  // namespace rmkit::dos

extern "C" void __cxa_pure_virtual() { rmkit::dos::abort_with("pure virtual function called"); }
