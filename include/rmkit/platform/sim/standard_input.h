// Standard input of the simulated DOS: the console, one typed line per read
// as DOS hands it out, or a redirected file.
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <rmkit/platform/hosted/line_feeds.h>
#include <rmkit/platform/port.h>

namespace rmkit::sim {

class StandardInput {
public:
    // The console's line editor takes at most this many characters before the CR.
    static constexpr size_t max_console_line = 127;

    void type_line(std::string_view line);   // console: one line typed, Enter after it
    // From now on a file; bytes appended to it, as `text` says.
    void redirect(std::string bytes, hosted::InputText text);

    // Reads up to `count` bytes into `storage`: how many, 0 at the end, or
    // nothing when reading fails.
    using Source = std::function<std::optional<size_t>(uint8_t* storage, size_t count)>;
    // From now on a file whose bytes `source` gives as they are read, byte
    // for byte, so a pipe or a device of no end is read only as far as the
    // program reads it. A failure of the source fails that read and every
    // one after with DOS's "read fault". `kind` names what the source reads
    // ("a pipe", "a file"), for described().
    void redirect_stream(Source source, std::string kind = "a stream");

    // Once the lines or bytes given so far are taken, every read fails with
    // DOS's error `code` (a disk that fails, a handle not open for reading).
    void fail_at_end(uint16_t code) { state_.failure = code; }

    // Up to `count` bytes into `storage`: at the console the rest of the
    // current line (a new line is taken when none is left), from a file the
    // next bytes; the failure once there are none. nullopt when the console
    // has no line left to take: DOS would wait for typing that never comes.
    std::optional<DosResult> read(uint8_t* storage, uint16_t count);

    bool redirected() const { return state_.redirected; }
    // What standard input is and how far it has been read, for a line
    // telling why a program waits: "the console, with no line typed", "a
    // file, with 3 bytes not read", "a pipe, read to its end".
    std::string described() const;
    // A redirected file with no byte left to read.
    bool at_end() const { return state_.redirected && state_.file_at >= state_.file.size() && !source_; }
    // Console: the rest of the line being handed out, or the next typed
    // line, without its line end, for DOS's buffered input; nothing when
    // none was typed.
    std::optional<std::string> take_line();

    // The line the last read took from the keyboard, CR LF included, for
    // DOS's echo on the screen; empty when it took none.
    const std::string& echoed() const { return state_.echoed; }

    // What is left to read and where reading stands, as one value, so that a
    // machine can be handed on; a stream's source itself stays where it is.
    struct State {
        bool redirected = false;
        std::deque<std::string> typed;
        std::string pending;   // console: the rest of the line being handed out
        std::string file;      // a stream's: the bytes read from it and not yet taken
        size_t file_at = 0;
        hosted::LineFeedExpander expander;   // remembers a CR that ended the last bytes
        std::string echoed;
        std::optional<uint16_t> failure;
        std::string stream_kind;   // a stream's, empty for bytes given
        bool streaming = false;    // the stream has more to give
    };
    State state() const;
    // A stream that had no more to give is read no further.
    void restore(const State& state);

private:
    State state_;   // all but streaming, which source_ tells
    Source source_;
};

}  // namespace rmkit::sim
