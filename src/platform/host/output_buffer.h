// One order-preserving buffer for everything the program writes to standard
// output, single characters and blocks alike. It goes out before every wait
// for a key or a line, at termination and at exit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>

#include "platform/host/os.h"
#include <rmkit/platform/port.h>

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
    // As much as a Linux pipe holds at once: a long dump into a pipe or a
    // file spends less time in fewer, larger writes than in those of fewer
    // pages (bench/RESULTS.md).
    static constexpr size_t capacity = 65536;

    // A buffer whose every byte its owner has to see (to follow a terminal's
    // cursor) takes none inline: append_few keeps nothing.
    enum class FewInline : bool { no, yes };

    OutputBuffer(Os& os, int fd, FewInline few = FewInline::yes)
        : os_(os), fd_(fd), few_limit_(few == FewInline::yes ? capacity - few_bytes + 1 : 0) {}

    // Keeps the bytes; a full buffer goes out first, and its outcome is returned.
    WriteOutcome append(const uint8_t* bytes, size_t count) {
        if (append_few(bytes, count)) return WriteOutcome::done;
        return append_in_parts(bytes, count);
    }
    // Keeps one to four bytes when four more fit, which is all the memory
    // dump writes, and says so; keeps nothing otherwise. Inline and with no
    // call: one test of the count and one of the room.
    bool append_few(const uint8_t* bytes, size_t count) {
        if (count - 1 >= few_bytes || used_ >= few_limit_) return false;
        copy_few(bytes_.data() + used_, bytes, count);
        used_ += count;
        return true;
    }
    // append_few of one byte, taken by value.
    bool append_byte(uint8_t byte) {
        if (used_ >= few_limit_) return false;
        bytes_[used_++] = OutputByte{byte};
        return true;
    }
    // Room for `count` more bytes at the end of what is held, or null when
    // there is less; after a flush a buffer has room for up to `capacity`.
    OutputByte* room(size_t count) {
        if (count > capacity - used_) return nullptr;
        return bytes_.data() + used_;
    }
    // Keeps the first `count` bytes stored in the room last given.
    void commit(size_t count) { used_ += count; }
    // The last `count` bytes held.
    const uint8_t* last(size_t count) const { return stored() + used_ - count; }
    WriteOutcome flush();
    size_t pending() const { return used_; }
    // The errno of the last write that failed, 0 if none has.
    int error() const { return error_; }

private:
    static constexpr size_t few_bytes = 4;

    const uint8_t* stored() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

    // One to four bytes, one test a byte past the first: a caller writing
    // texts of a fixed length takes the same way every time. A loop here is
    // vectorised at -O3, which makes append too big to inline and the dump
    // slower than at -O2; and the copies go byte by byte because the dump's
    // texts were just stored so, and a wider load of them would wait for
    // those stores.
    static void copy_few(OutputByte* to, const uint8_t* from, size_t count) {
        to[0] = OutputByte{from[0]};
        if (count < 2) return;
        to[1] = OutputByte{from[1]};
        if (count < 3) return;
        to[2] = OutputByte{from[2]};
        if (count < 4) return;
        to[3] = OutputByte{from[3]};
    }

    // Out of line even under link-time optimisation, so that its copying
    // loop does not weigh on every call of append.
    [[gnu::cold, gnu::noinline]] WriteOutcome append_in_parts(const uint8_t* bytes, size_t count);

    Os& os_;
    int fd_;
    size_t few_limit_;   // append_few keeps bytes while fewer than this are held
    std::array<OutputByte, capacity> bytes_{};
    size_t used_ = 0;
    int error_ = 0;
};

}  // namespace rmkit::host
