// Standard input with the results of DOS function 3Fh. From a terminal each
// read takes one edited line, its LF handed over as CR LF, at most `count`
// bytes of it, and keeps the rest of the line for the next reads. From a pipe
// or another device a read hands over what has arrived, at most `count`
// bytes, waiting only while nothing has. From a regular file a read takes up
// to `count` bytes, across lines, until the end of the file. A failing read
// gives 0 bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "platform/host/os.h"

namespace rmkit::host {

class StdinReader {
public:
    enum class Source { terminal, device, file };

    // What standard input is: the terminal, a regular file or anything else.
    static Source source_of(Os& os, int fd);

    StdinReader(Os& os, int fd, Source source) : os_(os), fd_(fd), source_(source) {}

    bool is_terminal() const { return source_ == Source::terminal; }

    // Bytes of a terminal line are still waiting: the next read needs no new line.
    bool holds_line() const { return taken_ < line_.size(); }

    uint16_t read(uint8_t* storage, uint16_t count);

private:
    uint16_t read_terminal(uint8_t* storage, uint16_t count);
    uint16_t read_device(uint8_t* storage, uint16_t count);
    uint16_t read_file(uint8_t* storage, uint16_t count);
    void read_line();

    Os& os_;
    int fd_;
    Source source_;
    std::vector<uint8_t> line_;
    size_t taken_ = 0;
};

}  // namespace rmkit::host
