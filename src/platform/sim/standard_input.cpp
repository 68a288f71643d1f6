/*
 * Serves reads of standard input from typed console lines or from redirected bytes, which are held
 * whole or pulled from a source callback when the buffer runs out. The typing and redirecting
 * calls fill the state, and the reads drain it. Once input is redirected, read() no longer looks
 * at the typed lines. A console read with nothing typed gives no value instead of zero bytes, so a
 * caller can tell waiting from the end of a file.
 */
#include <rmkit/platform/sim/standard_input.h>

#include <algorithm>
#include <cstring>

namespace rmkit::sim {

namespace {
constexpr const char* line_end = "\r\n";
}

// The line is copied from a view, not cut in place: GCC 12 under LTO takes
// a cut of a string it has just moved for a write past its inline buffer.
void StandardInput::type_line(std::string_view line) {
    // The DOS line editor refuses characters past its buffer.
    state_.typed.push_back(std::string(line.substr(0, max_console_line)) + line_end);
}

// Bytes are appended, so several calls build up one input. The expander is part of the state and
// stays the same from call to call.
void StandardInput::redirect(std::string bytes, hosted::InputText text) {
    state_.redirected = true;
    if (text == hosted::InputText::unchanged) {
        state_.file += bytes;
        return;
    }
    std::string expanded(bytes.size() * 2, '\0');   // room for a CR before every byte
    const hosted::Expansion done =
        state_.expander.expand(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                         reinterpret_cast<uint8_t*>(expanded.data()), expanded.size());
    state_.file.append(expanded, 0, done.given);
}

void StandardInput::redirect_stream(Source source, std::string kind) {
    state_.redirected = true;
    state_.stream_kind = std::move(kind);
    source_ = std::move(source);
}

namespace {
std::string counted(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string StandardInput::described() const {
    if (!state_.redirected) {
        // A line that a read has taken only in part sits in `pending`, outside the queue, and
        // counts as one more.
        const size_t lines = state_.typed.size() + (state_.pending.empty() ? 0 : 1);
        if (lines == 0) return "the console, with no line typed";
        return "the console, with " + counted(lines, "line", "lines") + " typed and not read";
    }
    const std::string kind = state_.stream_kind.empty() ? "a file" : state_.stream_kind;
    const size_t left = state_.file.size() - state_.file_at;
    if (source_) return kind + ", not read to its end";
    if (left > 0) return kind + ", with " + counted(left, "byte", "bytes") + " not read";
    return kind + ", read to its end";
}

StandardInput::State StandardInput::state() const {
    State state = state_;
    // The callback cannot be copied into a state, so only whether one is attached is recorded.
    state.streaming = source_ != nullptr;
    return state;
}

void StandardInput::restore(const State& state) {
    state_ = state;
    // A state taken after the stream's end detaches the callback. One taken while streaming keeps
    // the callback attached now, which is not wound back.
    if (!state.streaming) source_ = nullptr;
}

// Gives the rest of a partly read line before the next typed one, cut at its CR: "dir\r\n" gives
// "dir".
std::optional<std::string> StandardInput::take_line() {
    if (state_.pending.empty()) {
        if (state_.typed.empty()) return std::nullopt;
        state_.pending = std::move(state_.typed.front());
        state_.typed.pop_front();
    }
    std::string line = std::move(state_.pending);
    state_.pending.clear();
    const size_t end = line.find('\r');
    if (end != std::string::npos) line.resize(end);
    return line;
}

std::optional<DosResult> StandardInput::read(uint8_t* storage, uint16_t count) {
    state_.echoed.clear();
    if (count == 0) return DosResult::success(0);
    // A file read gives all the bytes asked for but at its end: a short
    // read of a pipe is read on.
    if (state_.redirected && source_ && state_.file_at == state_.file.size()) {
        // Every buffered byte has been read by now, so the buffer is filled again from its start.
        state_.file.resize(count);
        state_.file_at = 0;
        size_t got = 0;
        while (got < count) {
            const std::optional<size_t> more = source_(reinterpret_cast<uint8_t*>(state_.file.data()) + got, count - got);
            if (!more) {
                // Bytes gathered before the failure are still delivered. The error shows once a
                // read finds the buffer empty.
                state_.failure = dos_error_read_fault;
                source_ = nullptr;
                break;
            }
            if (*more == 0) {
                source_ = nullptr;
                break;
            }
            got += *more;
        }
        state_.file.resize(got);
    }
    std::string_view source;
    if (state_.redirected) {
        source = std::string_view(state_.file).substr(state_.file_at);
        if (source.empty() && state_.failure) return DosResult::error(*state_.failure);
    } else {
        if (state_.pending.empty()) {
            if (state_.typed.empty() && state_.failure) return DosResult::error(*state_.failure);
            if (state_.typed.empty()) return std::nullopt;
            state_.pending = std::move(state_.typed.front());
            state_.typed.pop_front();
            // Set only by the read that starts a line, so a line read in pieces is echoed once.
            state_.echoed = state_.pending;
        }
        source = state_.pending;
    }
    // What does not fit waits for the next read: "ab\r\n" read with a count of 3 gives "ab\r",
    // then "\n".
    const size_t taken = std::min<size_t>(count, source.size());
    std::memcpy(storage, source.data(), taken);
    if (state_.redirected) {
        state_.file_at += taken;
    } else {
        state_.pending.erase(0, taken);
    }
    return DosResult::success(static_cast<uint16_t>(taken));
}

}  // namespace rmkit::sim
