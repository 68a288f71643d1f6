// The operating-system calls through which the host port meets the terminal
// and the standard files, behind one small seam so tests can hand it
// interrupted calls, short writes, closed pipes, full disks and vanished
// terminals, and see how the program would end. Each call has the POSIX
// meaning: a negative result sets errno. The calls no test needs to script
// are made directly: the signal handlers' (async-signal-safe, on data
// prepared beforehand, signal_guard.cpp), the wall clock's (host_clock.cpp)
// and those of run_on_host before and after the port (host_main.cpp).
#pragma once

#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

namespace rmkit::host {

class Os {
public:
    virtual ssize_t read(int fd, void* bytes, size_t count) = 0;
    virtual ssize_t write(int fd, const void* bytes, size_t count) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeout_ms) = 0;
    virtual int tcgetattr(int fd, termios* modes) = 0;
    virtual int tcsetattr(int fd, int when, const termios* modes) = 0;
    virtual int open(const char* path, int flags) = 0;
    virtual int fstat(int fd, struct stat* status) = 0;
    virtual sighandler_t signal(int number, sighandler_t action) = 0;
    virtual const char* getenv(const char* name) = 0;   // null when not set
    [[noreturn]] virtual void exit(int status) = 0;

protected:
    ~Os() = default;
};

// The real calls.
Os& posix_os();

}  // namespace rmkit::host
