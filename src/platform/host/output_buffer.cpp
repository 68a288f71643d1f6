#include "platform/host/output_buffer.h"

#include <errno.h>

#include <algorithm>

namespace rmkit::host {

namespace {

// A non-blocking descriptor that is full: wait until it takes bytes again.
void wait_writable(Os& os, int fd) {
    pollfd entry{fd, POLLOUT, 0};
    os.poll(&entry, 1, -1);
}

}  // namespace

WriteOutcome write_all(Os& os, int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = os.write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_writable(os, fd);
        } else if (written < 0 && errno == EPIPE) {
            return WriteOutcome::closed_pipe;
        } else {
            // An error, or a write that takes nothing and would take nothing again.
            if (written == 0) errno = EIO;
            return WriteOutcome::failed;
        }
    }
    return WriteOutcome::done;
}

WriteOutcome OutputBuffer::append_in_parts(const uint8_t* bytes, size_t count) {
    WriteOutcome outcome = WriteOutcome::done;
    while (count > 0) {
        if (used_ == capacity) {
            // A failure stays the outcome, though later parts may go out.
            const WriteOutcome flushed = flush();
            if (flushed == WriteOutcome::closed_pipe) return flushed;
            if (flushed == WriteOutcome::failed) outcome = flushed;
        }
        const size_t taken = std::min(count, capacity - used_);
        std::transform(bytes, bytes + taken, bytes_.begin() + static_cast<ptrdiff_t>(used_),
                       [](uint8_t byte) { return OutputByte{byte}; });
        used_ += taken;
        bytes += taken;
        count -= taken;
    }
    return outcome;
}

WriteOutcome OutputBuffer::flush() {
    if (used_ == 0) return WriteOutcome::done;
    const WriteOutcome outcome = write_all(os_, fd_, stored(), used_);
    if (outcome == WriteOutcome::failed) error_ = errno;
    used_ = 0;
    return outcome;
}

}  // namespace rmkit::host
