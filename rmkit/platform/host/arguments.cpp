/*
 * Joins the program's arguments into a DOS command tail and reports the uncut length beside it.
 */
#include <rmkit/platform/host/arguments.h>

#include <string>

namespace rmkit::host {

JoinedArguments join_arguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // The blank precedes each argument, so "a" and "b" give " a b".
        line += ' ';
        line += argv[i];
    }
    const size_t kept = line.size() < command_tail_max ? line.size() : command_tail_max;
    return JoinedArguments{
        command_tail_of(reinterpret_cast<const uint8_t*>(line.data()), static_cast<uint16_t>(kept)),
        line.size()};
}

}  // namespace rmkit::host
