#include "platform/host/stdin_reader.h"

#include <errno.h>

#include <algorithm>

#include "platform/host/dos_errors.h"

namespace rmkit::host {

namespace {
// Linux keeps at most 4095 characters and the LF of one edited line.
constexpr size_t max_line = 4096;
constexpr int wait_forever = -1;

// One read, retried after EINTR; on a descriptor set non-blocking, a wait
// until bytes come (or its end). A negative result leaves errno set.
ssize_t read_once(Os& os, int fd, uint8_t* bytes, size_t count) {
    for (;;) {
        const ssize_t got = os.read(fd, bytes, count);
        if (got >= 0) return got;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd entry{fd, POLLIN, 0};
            if (os.poll(&entry, 1, wait_forever) < 0 && errno != EINTR) return -1;
            continue;
        }
        if (errno != EINTR) return -1;
    }
}
}  // namespace

StdinReader::Source StdinReader::source_of(Os& os, int fd) {
    termios modes{};
    if (os.tcgetattr(fd, &modes) == 0) return Source::terminal;
    struct stat status{};
    if (os.fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return Source::file;
    return Source::device;
}

bool StdinReader::may_wait() {
    if (holds_line() || error_ != 0) return false;
    switch (source_) {
    case Source::terminal:
        return true;
    case Source::device: {
        pollfd entry{fd_, POLLIN, 0};
        return os_.poll(&entry, 1, 0) == 0;
    }
    case Source::file:
        return false;
    }
    return true;
}

DosResult StdinReader::read(uint8_t* storage, uint16_t count) {
    if (count == 0) return DosResult::success(0);   // nothing asked for: no line is waited for either
    if (error_ != 0) return failure();
    switch (source_) {
    case Source::terminal:
        if (!holds_line() && !read_held(max_line) && error_ != 0) return failure();
        return DosResult::success(static_cast<uint16_t>(hand_over(storage, count)));
    case Source::device:
        // The bytes that have come, as DOS hands over a device's: waiting for
        // the count to fill could wait forever on a pipe whose writer pauses.
        if (!holds_line() && !read_held(count) && error_ != 0) return failure();
        return DosResult::success(static_cast<uint16_t>(hand_over(storage, count)));
    case Source::file: {
        // A read of a file takes the whole count unless the file ends first;
        // a short read (a signal) is not the end, so keep reading.
        size_t filled = 0;
        while (filled < count && (holds_line() || read_held(count - filled))) {
            filled += hand_over(storage + filled, count - filled);
        }
        if (filled == 0 && error_ != 0) return failure();
        return DosResult::success(static_cast<uint16_t>(filled));
    }
    }
    return DosResult::success(0);
}

DosResult StdinReader::failure() {
    const uint16_t code = dos_error_of(error_);
    error_ = 0;
    return DosResult::error(code);
}

bool StdinReader::read_held(size_t count) {
    held_.resize(count);
    const ssize_t got = read_once(os_, fd_, held_.data(), count);
    if (got < 0) error_ = errno;
    held_.resize(got < 0 ? 0 : static_cast<size_t>(got));
    taken_ = 0;
    return !held_.empty();
}

size_t StdinReader::hand_over(uint8_t* storage, size_t room) {
    const uint8_t* from = held_.data() + taken_;
    const size_t left = held_.size() - taken_;
    // The console's line ends as DOS gives it, whatever the option says.
    if (text_ == hosted::InputText::unchanged && !is_terminal()) {
        const size_t given = std::min(room, left);
        std::copy_n(from, given, storage);
        taken_ += given;
        return given;
    }
    const hosted::Expansion done = expander_.expand(from, left, storage, room);
    taken_ += done.taken;
    return done.given;
}

}  // namespace rmkit::host
