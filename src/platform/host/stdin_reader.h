// Standard input with the results of DOS function 3Fh. From a terminal each
// read takes one edited line, its LF handed over as CR LF, at most `count`
// bytes of it, and keeps the rest of the line for the next reads. From a pipe
// or another device a read hands over what has arrived, at most `count`
// bytes, waiting only while nothing has. From a regular file a read takes up
// to `count` bytes, across lines, until the end of the file. Input from a
// pipe, device or file is Linux text handed over as DOS text (each LF that
// no CR comes before as CR LF) unless it is to pass unchanged. A descriptor
// its parent made non-blocking is waited on as a blocking one. A failing
// read gives DOS's error code for its errno (dos_errors.h); when bytes came
// before it in the same read, they are given first and the error at the
// next read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include <rmkit/platform/hosted/line_feeds.h>
#include <rmkit/platform/port.h>
#include "platform/host/os.h"

namespace rmkit::host {

class StdinReader {
public:
    enum class Source { terminal, device, file };

    // What standard input is: the terminal, a regular file or anything else.
    static Source source_of(Os& os, int fd);

    StdinReader(Os& os, int fd, Source source,
                hosted::InputText text = hosted::InputText::dos)
        : os_(os), fd_(fd), source_(source), text_(text) {}

    bool is_terminal() const { return source_ == Source::terminal; }

    // Bytes already read are still waiting: from a terminal, the next read
    // needs no new line.
    bool holds_line() const { return taken_ < held_.size(); }

    // Whether the next read may wait for someone: at the terminal for a line
    // not typed yet, from a pipe or device for bytes that have not come. A
    // regular file never waits, nor do bytes already held or an error not
    // reported yet.
    bool may_wait();

    DosResult read(uint8_t* storage, uint16_t count);

private:
    bool read_held(size_t count);
    DosResult failure();
    size_t hand_over(uint8_t* storage, size_t room);

    Os& os_;
    int fd_;
    Source source_;
    hosted::InputText text_;
    hosted::LineFeedExpander expander_;
    std::vector<uint8_t> held_;   // read from the descriptor, not handed over yet
    size_t taken_ = 0;
    int error_ = 0;   // the errno of a failed read not reported yet
};

}  // namespace rmkit::host
