// Standard input of the simulated DOS: the console, one typed line per read
// as DOS hands it out, or a redirected file.
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <rmkit/platform/hosted/line_feeds.h>
#include <rmkit/platform/port.h>

namespace rmkit::sim {

class StandardInput {
public:
    // The console's line editor takes at most this many characters before the CR.
    static constexpr size_t max_console_line = 127;

    void type_line(std::string line);       // console: one line typed, Enter after it
    // From now on a file; bytes appended to it, as `text` says.
    void redirect(std::string bytes, hosted::InputText text);

    // Reads up to `count` bytes into `storage`: how many, 0 at the end, or
    // nothing when reading fails.
    using Source = std::function<std::optional<size_t>(uint8_t* storage, size_t count)>;
    // From now on a file whose bytes `source` gives as they are read, byte
    // for byte, so a pipe or a device of no end is read only as far as the
    // program reads it. A failure of the source fails that read and every
    // one after with DOS's "read fault".
    void redirect_stream(Source source);

    // Once the lines or bytes given so far are taken, every read fails with
    // DOS's error `code` (a disk that fails, a handle not open for reading).
    void fail_at_end(uint16_t code) { failure_ = code; }

    // Up to `count` bytes into `storage`: at the console the rest of the
    // current line (a new line is taken when none is left), from a file the
    // next bytes; the failure once there are none. nullopt when the console
    // has no line left to take: DOS would wait for typing that never comes.
    std::optional<DosResult> read(uint8_t* storage, uint16_t count);

    bool redirected() const { return redirected_; }
    // A redirected file with no byte left to read.
    bool at_end() const { return redirected_ && file_at_ >= file_.size() && !source_; }
    // Console: the rest of the line being handed out, or the next typed
    // line, without its line end, for DOS's buffered input; nothing when
    // none was typed.
    std::optional<std::string> take_line();

    // The line the last read took from the keyboard, CR LF included, for
    // DOS's echo on the screen; empty when it took none.
    const std::string& echoed() const { return echoed_; }

private:
    bool redirected_ = false;
    std::deque<std::string> typed_;
    std::string pending_;   // console: the rest of the line being handed out
    std::string file_;
    size_t file_at_ = 0;
    hosted::LineFeedExpander expander_;   // remembers a CR that ended the last bytes
    std::string echoed_;
    std::optional<uint16_t> failure_;
    Source source_;
};

}  // namespace rmkit::sim
