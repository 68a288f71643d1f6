#include "platform/host/stdin_reader.h"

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

StdinReader::Source StdinReader::source_of(Os& os, int fd) {
    termios modes{};
    if (os.tcgetattr(fd, &modes) == 0) return Source::terminal;
    struct stat status{};
    if (os.fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return Source::file;
    return Source::device;
}

uint16_t StdinReader::read(uint8_t* storage, uint16_t count) {
    if (count == 0) return 0;   // nothing asked for: no line is waited for either
    switch (source_) {
    case Source::terminal: return read_terminal(storage, count);
    case Source::file: return read_file(storage, count);
    case Source::device: return read_device(storage, count);
    }
    return 0;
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

uint16_t StdinReader::read_device(uint8_t* storage, uint16_t count) {
    // The bytes that have come, as DOS hands over a device's: waiting for the
    // count to fill could wait forever on a pipe whose writer pauses.
    return static_cast<uint16_t>(read_once(os_, fd_, storage, count));
}

uint16_t StdinReader::read_file(uint8_t* storage, uint16_t count) {
    // A read of a file takes the whole count unless the file ends first; a
    // short read (a signal) is not the end, so keep reading.
    size_t filled = 0;
    while (filled < count) {
        const size_t got = read_once(os_, fd_, storage + filled, count - filled);
        if (got == 0) break;
        filled += got;
    }
    return static_cast<uint16_t>(filled);
}

}  // namespace rmkit::host
