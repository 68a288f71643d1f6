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
    WriteOutcome append(const uint8_t* bytes, size_t count) {
        if (append_few(bytes, count)) return WriteOutcome::done;
        return append_in_parts(bytes, count);
    }
    // Keeps a few bytes that fit as they are, which is all the memory dump
    // writes, and says so; keeps nothing otherwise. Inline and with no call.
    bool append_few(const uint8_t* bytes, size_t count) {
        if (count > few_bytes || count > capacity - used_) return false;
        uint8_t* out = bytes_.data() + used_;
        used_ += count;   // before the copy, whose byte stores could be taken for stores to used_
        if (count > 0) copy_few(out, bytes, count);
        return true;
    }
    WriteOutcome flush();
    size_t pending() const { return used_; }
    // The errno of the last write that failed, 0 if none has.
    int error() const { return error_; }

private:
    static constexpr size_t few_bytes = 4;

    // One to four bytes with no loop and no branch: the four copies at 0,
    // (count - 1) / 2, count / 2 and count - 1 cover every length. A loop
    // here is vectorised at -O3, which makes append too big to inline and
    // the dump slower than at -O2; and the copies go byte by byte because
    // the dump's texts were just stored so, and a wider load of them would
    // wait for those stores.
    static void copy_few(uint8_t* to, const uint8_t* from, size_t count) {
        const size_t last = count - 1;
        to[0] = from[0];
        to[last / 2] = from[last / 2];
        to[count / 2] = from[count / 2];
        to[last] = from[last];
    }

    // Out of line even under link-time optimisation, so that its copying
    // loop does not weigh on every call of append.
    [[gnu::cold, gnu::noinline]] WriteOutcome append_in_parts(const uint8_t* bytes, size_t count);

    Os& os_;
    int fd_;
    std::array<uint8_t, capacity> bytes_{};
    size_t used_ = 0;
    int error_ = 0;
};

}  // namespace rmkit::host
