/*
 * Joins the arguments after the program's name, a blank before each, and returns the tail with the
 * line's full length.
 */
#include "platform/host/arguments.h"

#include <string>

namespace rmkit::host {

JoinedArguments join_arguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i];
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(line.data());
    return JoinedArguments{command_tail_of(bytes, line.size()), line.size()};
}

}  // namespace rmkit::host
