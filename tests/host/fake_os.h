// An Os whose calls follow a script, for driving the host provider through
// interrupted calls, short writes, closed pipes and vanished terminals.
#pragma once

#include <errno.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/host/os.h"

namespace rmkit::host::testing {

// One scripted result: a number of bytes taken or given, or an error.
struct Step {
    std::string bytes;   // for reads: what arrives; for writes: its length is how much is taken
    int error = 0;       // non-zero: the call fails with this errno

    static Step fail(int number) { return Step{"", number}; }
    static Step take(size_t count) { return Step{std::string(count, '.'), 0}; }
};

// What a scripted exit throws, so a test sees how the program would end.
struct Exited {
    int status;
};

class FakeOs final : public Os {
public:
    std::deque<Step> reads;    // when empty, a read gives end of file
    std::deque<Step> writes;   // when empty, a write takes everything
    std::string written;
    std::vector<int> write_fds;   // the descriptor of each write, in order
    std::map<int, std::string> written_to;   // the same bytes by descriptor
    std::deque<int> poll_errors;   // errnos for the next polls to fail with
    std::vector<int> poll_timeouts;
    bool terminal = true;
    mode_t file_type = S_IFIFO;   // what fstat says every descriptor is
    std::map<int, sighandler_t> signals;   // the action last set for each signal
    int keyboard_fd = -1;   // what open gives, when not -1 (else it fails with ENXIO)
    std::vector<std::string> events;   // "write N" and "tcsetattr N", in order
    std::map<std::string, std::string> environment;   // none set unless a test sets it

    ssize_t read(int, void* bytes, size_t count) override {
        if (reads.empty()) return 0;
        Step& step = reads.front();
        if (step.error != 0) {
            errno = step.error;
            reads.pop_front();
            return -1;
        }
        const size_t given = std::min(count, step.bytes.size());
        std::copy_n(step.bytes.begin(), given, static_cast<char*>(bytes));
        step.bytes.erase(0, given);
        if (step.bytes.empty()) reads.pop_front();
        return static_cast<ssize_t>(given);
    }

    ssize_t write(int fd, const void* bytes, size_t count) override {
        write_fds.push_back(fd);
        events.push_back("write " + std::to_string(fd));
        size_t taken = count;
        if (!writes.empty()) {
            const Step step = writes.front();
            writes.pop_front();
            if (step.error != 0) {
                errno = step.error;
                return -1;
            }
            taken = std::min(count, step.bytes.size());
        }
        written.append(static_cast<const char*>(bytes), taken);
        written_to[fd].append(static_cast<const char*>(bytes), taken);
        return static_cast<ssize_t>(taken);
    }

    // Input is ready whenever a read is scripted; otherwise the wait runs out.
    int poll(pollfd* fds, nfds_t, int timeout_ms) override {
        poll_timeouts.push_back(timeout_ms);
        if (!poll_errors.empty()) {
            errno = poll_errors.front();
            poll_errors.pop_front();
            return -1;
        }
        fds[0].revents = reads.empty() ? 0 : POLLIN;
        return reads.empty() ? 0 : 1;
    }

    int tcgetattr(int fd, termios* modes) override {
        if (!terminal && fd != keyboard_fd) {
            errno = ENOTTY;
            return -1;
        }
        *modes = termios{};
        return 0;
    }
    int tcsetattr(int fd, int, const termios*) override {
        events.push_back("tcsetattr " + std::to_string(fd));
        return terminal || fd == keyboard_fd ? 0 : -1;
    }
    int open(const char*, int) override {
        if (keyboard_fd != -1) return keyboard_fd;
        errno = ENXIO;
        return -1;
    }
    int fstat(int, struct stat* status) override {
        *status = {};
        status->st_mode = file_type;
        return 0;
    }
    sighandler_t signal(int number, sighandler_t action) override {
        const sighandler_t was = signals.count(number) ? signals[number] : SIG_DFL;
        signals[number] = action;
        return was;
    }
    const char* getenv(const char* name) override {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    }
    [[noreturn]] void exit(int status) override { throw Exited{status}; }
};

}  // namespace rmkit::host::testing
