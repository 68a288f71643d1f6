// A host program's arguments as the command tail DOS would hand it.
#pragma once

#include <stddef.h>

#include <rmkit/platform/port.h>

namespace rmkit::host {

// argv[1] onwards joined as COMMAND.COM passes a typed line: each argument
// after one blank. The tail keeps the first command_tail_max bytes; `length`
// is the whole joined line's, so a larger one says the tail was cut.
struct JoinedArguments {
    CommandTail tail;
    size_t length;
};

JoinedArguments join_arguments(int argc, const char* const* argv);

}  // namespace rmkit::host
