#include <rmkit/platform/host/host_main.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <new>
#include <string>

#include <rmkit/platform/hosted/no_platform.h>

#include "platform/host/host_port.h"

namespace rmkit::host {

namespace {

// Opens /dev/null on each of descriptors 0-2 that is closed, lowest first, so
// each open takes the number that was missing and nothing opened later (the
// keyboard terminal) can.
void fill_closed_standard_descriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
    }
}

void say(const std::string& message) {
    const std::string line = std::string(program_invocation_short_name) + ": " + message + "\n";
    write_all(posix_os(), STDERR_FILENO, reinterpret_cast<const uint8_t*>(line.data()), line.size());
}

// Written as the port writes standard output: a failure ends the program as
// any write error does, a reader that has gone ends it quietly.
void write_or_end(int fd, const std::string& text) {
    const WriteOutcome outcome =
        write_all(posix_os(), fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (outcome == WriteOutcome::done) return;
    if (outcome == WriteOutcome::closed_pipe) ::exit(exit_closed_pipe);
    const int error = errno;
    if (fd != STDERR_FILENO) say("write error: " + std::string(strerror(error)));
    ::exit(exit_write_error);
}

// The port lives in storage that is never destroyed: the program's globals
// are destroyed after everything run_on_host sets up, and write through it.
alignas(HostPort) unsigned char port_storage[sizeof(HostPort)];
HostPort* made_port = nullptr;

// Made before any of the program's globals (a lower priority runs first), so
// destroyed after all of them: what their destructors wrote goes out, and
// the terminal is put back should one of them have waited for a key.
struct FinishAfterGlobals {
    FinishAfterGlobals() { platform_on_missing(hosted::end_without_platform); }
    ~FinishAfterGlobals() {
        if (made_port != nullptr) made_port->finish();
    }
};
[[gnu::init_priority(101)]] FinishAfterGlobals finish_after_globals;

}  // namespace

void run_on_host(void (*entry)(), bool needs_keyboard) {
    run_on_host(entry, needs_keyboard, 0, nullptr);
}

void run_on_host(void (*entry)(), bool needs_keyboard, int argc, const char* const* argv) {
    run_on_host(entry, HostOptions{.needs_keyboard = needs_keyboard}, argc, argv);
}

void run_on_host(void (*entry)(), const HostOptions& options, int argc, const char* const* argv) {
    fill_closed_standard_descriptors();
    const char* binary = ::getenv(binary_input_variable);
    const bool unchanged = binary != nullptr && strcmp(binary, "1") == 0;
    made_port = new (port_storage) HostPort(posix_os(), options.needs_keyboard, host_clock(),
                                            unchanged ? hosted::InputText::unchanged : options.input);
    made_port->take_arguments(argc, argv);
    platform_install(*made_port);
    entry();
    made_port->end(0);
}

void take_no_arguments(int argc, char** argv, const char* usage) {
    if (argc < 2) return;
    const bool help = strcmp(argv[1], "--help") == 0;
    if (help && argc == 2) {
        write_or_end(STDOUT_FILENO, usage);
        ::exit(0);
    }
    // After a --help, the argument that follows it is the one not taken.
    const char* unknown = help ? argv[2] : argv[1];
    write_or_end(STDERR_FILENO, std::string(program_invocation_short_name) + ": unknown argument '" +
                                unknown + "'\n" + usage);
    ::exit(exit_usage);
}

}  // namespace rmkit::host
