// Programs the DOS tests start (DOSBox), each with a bounded
// wait and killed on the way out if it is still running.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rmkit::dostest {

using std::chrono::milliseconds;

// The full path of a program on PATH, if there is one.
std::optional<std::string> find_program(const std::string& name);

struct ChildOptions {
    // Variables set for the child; an empty value removes the variable.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string stdout_path = "/dev/null";  // stderr goes to the same file
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // kills and reaps the child if it is still running

    bool started() const { return pid_ > 0; }
    // True once the child has ended, waiting at most `limit` for it.
    bool wait_for(milliseconds limit);
    // The exit code of an ended child; -1 when it ended by a signal.
    int exit_code() const { return exit_code_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exit_code_ = -1;
};

// Waits, at most `limit`, until `ready()` holds, looking every `step`.
template <typename Ready>
bool wait_until(Ready ready, milliseconds limit, milliseconds step = milliseconds{50}) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

}  // namespace rmkit::dostest
