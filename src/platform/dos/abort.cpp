// The runtime's own way to stop a program that has gone wrong: a message on
// standard error and abort_status.
#include <rmkit/console/console.h>

#include "platform/dos/dos_port.h"
#include "platform/dos/runtime.h"

namespace rmkit::dos {

void abort_with(const char* line) {
    dos_port.handle_write(stderr_handle, line, con_text_length(line));
    end_program(abort_status);
}

}  // namespace rmkit::dos
