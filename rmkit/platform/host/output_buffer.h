// One order-preserving buffer for everything the program writes to standard
// output, single characters and blocks alike. It goes out before every wait
// for a key or a line, at termination and at exit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>

#include <rmkit/platform/host/os.h>

namespace rmkit::host {

enum class WriteOutcome {
    done,          // every byte written
    closed_pipe,   // the reader has gone (EPIPE): the program should end quietly
    failed,        // any other error (errno says which): the bytes not yet written are dropped
};

// Writes all `count` bytes, going on after short writes, EINTR and EAGAIN. A
// write that takes nothing counts as failed with EIO.
WriteOutcome write_all(Os& os, int fd, const uint8_t* bytes, size_t count);

class OutputBuffer {
public:
    static constexpr size_t capacity = 4096;

    OutputBuffer(Os& os, int fd) : os_(os), fd_(fd) {}

    // Keeps the bytes; a full buffer goes out first, and its outcome is returned.
    // Inline for the common case of a few bytes that fit, which is most of
    // what the memory dump writes.
    WriteOutcome append(const uint8_t* bytes, size_t count) {
        if (count > capacity - used_) return append_in_parts(bytes, count);
        uint8_t* out = bytes_.data() + used_;
        used_ += count;
        for (size_t i = 0; i < count; ++i) out[i] = bytes[i];
        return WriteOutcome::done;
    }
    WriteOutcome flush();
    size_t pending() const { return used_; }
    // The errno of the last write that failed, 0 if none has.
    int error() const { return error_; }

private:
    WriteOutcome append_in_parts(const uint8_t* bytes, size_t count);

    Os& os_;
    int fd_;
    std::array<uint8_t, capacity> bytes_{};
    size_t used_ = 0;
    int error_ = 0;
};

}  // namespace rmkit::host
