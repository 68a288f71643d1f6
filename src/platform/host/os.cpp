#include "platform/host/os.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace rmkit::host {

namespace {

class PosixOs final : public Os {
public:
    ssize_t read(int fd, void* bytes, size_t count) override { return ::read(fd, bytes, count); }
    ssize_t write(int fd, const void* bytes, size_t count) override {
        return ::write(fd, bytes, count);
    }
    int poll(pollfd* fds, nfds_t count, int timeout_ms) override {
        return ::poll(fds, count, timeout_ms);
    }
    int tcgetattr(int fd, termios* modes) override { return ::tcgetattr(fd, modes); }
    int tcsetattr(int fd, int when, const termios* modes) override {
        return ::tcsetattr(fd, when, modes);
    }
    int open(const char* path, int flags) override { return ::open(path, flags | O_CLOEXEC); }
    int fstat(int fd, struct stat* status) override { return ::fstat(fd, status); }
    sighandler_t signal(int number, sighandler_t action) override {
        return ::signal(number, action);
    }
    const char* getenv(const char* name) override { return ::getenv(name); }
    // The first exit runs the exit handlers and the globals' destructors; one
    // made from them (a write error in the last flush, terminate in a
    // destructor) ends the process at once, as a second exit() must not.
    [[noreturn]] void exit(int status) override {
        if (exiting_) ::_exit(status);
        exiting_ = true;
        ::exit(status);
    }

private:
    bool exiting_ = false;
};

}  // namespace

Os& posix_os() {
    static PosixOs os;
    return os;
}

}  // namespace rmkit::host
