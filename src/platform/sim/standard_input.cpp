#include <rmkit/platform/sim/standard_input.h>

#include <algorithm>
#include <cstring>

namespace rmkit::sim {

namespace {
constexpr const char* line_end = "\r\n";
}

void StandardInput::type_line(std::string line) {
    // The DOS line editor refuses characters past its buffer.
    if (line.size() > max_console_line) line.resize(max_console_line);
    typed_.push_back(std::move(line) + line_end);
}

void StandardInput::redirect(std::string bytes, hosted::InputText text) {
    redirected_ = true;
    if (text == hosted::InputText::unchanged) {
        file_ += bytes;
        return;
    }
    std::string expanded(bytes.size() * 2, '\0');   // room for a CR before every byte
    const hosted::Expansion done =
        expander_.expand(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                         reinterpret_cast<uint8_t*>(expanded.data()), expanded.size());
    file_.append(expanded, 0, done.given);
}

void StandardInput::redirect_stream(Source source) {
    redirected_ = true;
    source_ = std::move(source);
}

std::optional<std::string> StandardInput::take_line() {
    if (pending_.empty()) {
        if (typed_.empty()) return std::nullopt;
        pending_ = std::move(typed_.front());
        typed_.pop_front();
    }
    std::string line = std::move(pending_);
    pending_.clear();
    const size_t end = line.find('\r');
    if (end != std::string::npos) line.resize(end);
    return line;
}

std::optional<DosResult> StandardInput::read(uint8_t* storage, uint16_t count) {
    echoed_.clear();
    if (count == 0) return DosResult::success(0);
    // A file read gives all the bytes asked for but at its end: a short
    // read of a pipe is read on.
    if (redirected_ && source_ && file_at_ == file_.size()) {
        file_.resize(count);
        file_at_ = 0;
        size_t got = 0;
        while (got < count) {
            const std::optional<size_t> more = source_(reinterpret_cast<uint8_t*>(file_.data()) + got, count - got);
            if (!more) {
                failure_ = dos_error_read_fault;
                source_ = nullptr;
                break;
            }
            if (*more == 0) {
                source_ = nullptr;
                break;
            }
            got += *more;
        }
        file_.resize(got);
    }
    std::string_view source;
    if (redirected_) {
        source = std::string_view(file_).substr(file_at_);
        if (source.empty() && failure_) return DosResult::error(*failure_);
    } else {
        if (pending_.empty()) {
            if (typed_.empty() && failure_) return DosResult::error(*failure_);
            if (typed_.empty()) return std::nullopt;
            pending_ = std::move(typed_.front());
            typed_.pop_front();
            echoed_ = pending_;
        }
        source = pending_;
    }
    const size_t taken = std::min<size_t>(count, source.size());
    std::memcpy(storage, source.data(), taken);
    if (redirected_) {
        file_at_ += taken;
    } else {
        pending_.erase(0, taken);
    }
    return DosResult::success(static_cast<uint16_t>(taken));
}

}  // namespace rmkit::sim
