/*
 * Writes one line to standard error and ends the process through _exit, so no exit handlers or
 * stdio flushing run.
 */
#include <rmkit/platform/hosted/no_platform.h>

#include <errno.h>
#include <unistd.h>

#include <string>

namespace rmkit::hosted {

void end_without_platform() {
    const std::string line = std::string(program_invocation_short_name) + ": no platform installed\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(exit_no_platform);
}

}  // namespace rmkit::hosted
