// Standard input with the results of DOS function 3Fh. From a terminal each
// read takes one edited line, its LF handed over as CR LF, at most `count`
// bytes of it, and keeps the rest of the line for the next reads. From a file
// or pipe a read takes up to `count` bytes, across lines, until end of input.
// A failing read gives 0 bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include <rmkit/platform/host/os.h>

namespace rmkit::host {

class StdinReader {
public:
    StdinReader(Os& os, int fd, bool is_terminal) : os_(os), fd_(fd), is_terminal_(is_terminal) {}

    bool is_terminal() const { return is_terminal_; }

    // Bytes of a terminal line are still waiting: the next read needs no new line.
    bool holds_line() const { return taken_ < line_.size(); }

    uint16_t read(uint8_t* storage, uint16_t count);

private:
    uint16_t read_terminal(uint8_t* storage, uint16_t count);
    uint16_t read_stream(uint8_t* storage, uint16_t count);
    void read_line();

    Os& os_;
    int fd_;
    bool is_terminal_;
    std::vector<uint8_t> line_;
    size_t taken_ = 0;
};

}  // namespace rmkit::host
