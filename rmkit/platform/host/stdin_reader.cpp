#include <rmkit/platform/host/stdin_reader.h>

#include <errno.h>

#include <algorithm>

namespace rmkit::host {

namespace {
constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t line_feed = 0x0A;
// Linux keeps at most 4095 characters and the LF of one edited line.
constexpr size_t max_line = 4096;

// One read, retried after EINTR; an error counts as end of input.
size_t read_once(Os& os, int fd, uint8_t* bytes, size_t count) {
    for (;;) {
        const ssize_t got = os.read(fd, bytes, count);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) return 0;
    }
}
}  // namespace

uint16_t StdinReader::read(uint8_t* storage, uint16_t count) {
    return is_terminal_ ? read_terminal(storage, count) : read_stream(storage, count);
}

void StdinReader::read_line() {
    line_.resize(max_line);
    const size_t got = read_once(os_, fd_, line_.data(), line_.size());
    line_.resize(got);
    taken_ = 0;
    if (got > 0 && line_.back() == line_feed) {
        line_.back() = carriage_return;
        line_.push_back(line_feed);
    }
}

uint16_t StdinReader::read_terminal(uint8_t* storage, uint16_t count) {
    if (!holds_line()) read_line();
    const size_t given = std::min<size_t>(count, line_.size() - taken_);
    std::copy_n(line_.begin() + static_cast<ptrdiff_t>(taken_), given, storage);
    taken_ += given;
    return static_cast<uint16_t>(given);
}

uint16_t StdinReader::read_stream(uint8_t* storage, uint16_t count) {
    // Pipes hand over what has been written so far; a file read takes the
    // whole count, so keep reading until it is met or the input ends.
    size_t filled = 0;
    while (filled < count) {
        const size_t got = read_once(os_, fd_, storage + filled, count - filled);
        if (got == 0) break;
        filled += got;
    }
    return static_cast<uint16_t>(filled);
}

}  // namespace rmkit::host
