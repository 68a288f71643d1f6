#include "platform/emu/contained_run.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>

#include <rmkit/platform/pc_map.h>

#include "platform/emu/address.h"
#include "platform/emu/run_wire.h"

namespace rmkit::emu::detail {

namespace {

Progress* progress_here = nullptr;

// What the child's exit status says of the result it left; others (a
// sanitizer's 1 among them) say the engine's process failed.
enum ChildStatus : int { result_given = 0, argument_refused = 117, run_failed = 118 };

// A file in memory: the child's result and standard error land there, so
// neither side ever waits for the other.
class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error(std::string("emulator: cannot make a memory file: ") + strerror(errno));
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }
    std::string contents() const {
        std::string bytes;
        char block[65536];
        off_t at = 0;
        for (;;) {
            const ssize_t got = pread(fd_, block, sizeof block, at);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return bytes;
            bytes.append(block, static_cast<size_t>(got));
            at += got;
        }
    }

private:
    int fd_;
};

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void child(const std::function<ContainedRun()>& run, Progress* progress, int result_fd, int error_fd) {
    progress_here = progress;
    dup2(error_fd, STDERR_FILENO);
    // A crash here is the engine's, which no sanitizer instruments: it ends
    // this process, as the parent reports.
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE}) ::signal(signal, SIG_DFL);
    ChildStatus status = result_given;
    std::string result;
    try {
        result = encode(run());
    } catch (const std::invalid_argument& error) {
        status = argument_refused;
        result = error.what();
    } catch (const std::exception& error) {
        status = run_failed;
        result = error.what();
    }
    // No exit handlers: they belong to the parent (and a sanitizer's leak
    // check would count the engine an abort left behind).
    _exit(write_all(result_fd, result) ? status : run_failed + 1);
}

std::string failure(int wait_status) {
    if (WIFSIGNALED(wait_status)) return std::string(" (") + strsignal(WTERMSIG(wait_status)) + ")";
    return " (its process ended with status " + std::to_string(WEXITSTATUS(wait_status)) + ")";
}

}  // namespace

Progress* shown_progress() { return progress_here; }

ContainedRun contained(const std::function<ContainedRun()>& run, uint16_t psp_segment) {
    MemoryFile result("rmkit-emu-result");
    MemoryFile errors("rmkit-emu-stderr");
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error(std::string("emulator: cannot share memory: ") + strerror(errno));
    auto* progress = new (shared) Progress{psp_segment, SegAddr{psp_segment, pc::com_start}.linear()};
    const pid_t pid = fork();
    if (pid == 0) child(run, progress, result.fd(), errors.fd());
    int wait_status = 0;
    const int fork_error = errno;
    while (pid > 0 && waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    const Progress last = *progress;
    munmap(shared, sizeof(Progress));
    if (pid < 0) throw std::runtime_error(std::string("emulator: cannot start its process: ") + strerror(fork_error));

    const std::string bytes = result.contents();
    if (WIFEXITED(wait_status)) {
        switch (WEXITSTATUS(wait_status)) {
        case result_given:
            if (bytes.empty()) throw std::runtime_error("the emulator's process gave no result");
            return decode(bytes);
        case argument_refused: throw std::invalid_argument(bytes);
        case run_failed: throw std::runtime_error(bytes);
        default: break;
        }
    }
    ContainedRun failed;
    failed.run.end = RunEnd::fault;
    failed.run.fault = Fault::emulator;
    char where[10];
    snprintf(where, sizeof where, "%04X:%04X", last.cs, (last.linear - SegAddr{last.cs, 0}.linear()) & 0xFFFF);
    failed.run.message = std::string("the emulator failed at or after ") + where + failure(wait_status);
    // What a sanitizer found in the engine's process is told, not dropped.
    const std::string told = errors.contents();
    if (told.find("Sanitizer") != std::string::npos || told.find("runtime error") != std::string::npos)
        fputs(told.c_str(), stderr);
    return failed;
}

}  // namespace rmkit::emu::detail
