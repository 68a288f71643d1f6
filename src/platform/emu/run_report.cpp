/*
 * Turns a finished run into text for people and scripts. The output comparison finds the first
 * differing offset, and that one offset picks the line to show from both sides, since the bytes
 * before it are equal. Both status texts first ask whether the program ended itself through DOS or
 * the runner ended it, and take their word for a runner's ending from the same function.
 */
#include "platform/emu/run_report.h"

#include <stdio.h>

#include <algorithm>

namespace rmkit::emu::detail {

namespace {

constexpr char line_feed = '\n';

// The line of `bytes` that holds offset `at`, its line feed included; at
// the end of the bytes, the last line when it is not ended.
std::string_view line_at(std::string_view bytes, size_t at) {
    // Searching from at - 1 keeps a line feed at `at` itself in the line it ends; at 0 that
    // subtraction would wrap round. For "ab\ncd\n" and at 4, the line feed at 2 is found, so begin
    // is 3, end is 5 and the result is "cd\n".
    const size_t before = at == 0 ? std::string_view::npos : bytes.rfind(line_feed, at - 1);
    const size_t begin = before == std::string_view::npos ? 0 : before + 1;
    const size_t end = bytes.find(line_feed, begin);
    return bytes.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin + 1);
}

std::string shown_line(std::string_view bytes, size_t at) {
    // An offset at the end still shows the last line if that line is not ended; after a final line
    // feed, or in empty bytes, no line is left to show.
    if (at >= bytes.size() && (bytes.empty() || bytes.back() == line_feed)) return "(no more bytes)";
    return visible(line_at(bytes, at));
}

const char* ending_word(const ComRun& run) {
    switch (run.end) {
    case RunEnd::terminated:
    case RunEnd::returned: return "program";
    case RunEnd::stalled: return "stalled";
    case RunEnd::past_limit: return "past-limit";
    case RunEnd::fault: break;
    }
    // Reached only for RunEnd::fault, the one ending that leaves the switch above by break.
    switch (run.fault) {
    case Fault::refused: return "refused";
    case Fault::unsupported: return "unsupported";
    case Fault::outside_image: return "outside-image";
    case Fault::outside_segment: return "outside-segment";
    case Fault::vector_left: return "vector-left";
    case Fault::stack_overflow: return "stack-overflow";
    case Fault::emulator: return "emulator-failed";
    case Fault::killed: return "killed";
    case Fault::exception:
    case Fault::none: break;
    }
    return "exception";
}

bool through_dos(const ComRun& run) { return run.end == RunEnd::terminated || run.end == RunEnd::returned; }

}  // namespace

std::string visible(std::string_view bytes) {
    std::string text = "\"";
    for (const char byte : bytes) {
        switch (byte) {
        case '\r': text += "\\r"; break;
        case '\n': text += "\\n"; break;
        case '\t': text += "\\t"; break;
        case '\\': text += "\\\\"; break;
        case '"': text += "\\\""; break;
        default: {
            // Where char is signed, a byte such as 0x9B is negative and would print sign-extended,
            // too long for `escaped`; as unsigned it gives \x9b.
            const auto code = static_cast<unsigned char>(byte);
            if (code < 0x20 || code >= 0x7F) {
                char escaped[5];
                snprintf(escaped, sizeof escaped, "\\x%02x", code);
                text += escaped;
            } else {
                text += byte;
            }
        }
        }
    }
    return text + "\"";
}

std::optional<std::string> output_difference(std::string_view got, std::string_view expected,
                                             const std::string& expected_name) {
    if (got == expected) return std::nullopt;
    const size_t at = static_cast<size_t>(
        std::mismatch(got.begin(), got.begin() + static_cast<ptrdiff_t>(std::min(got.size(), expected.size())),
                      expected.begin())
            .first -
        got.begin());
    const size_t line = static_cast<size_t>(std::count(got.begin(), got.begin() + static_cast<ptrdiff_t>(at),
                                                       line_feed)) + 1;
    return "standard output (" + std::to_string(got.size()) + " bytes) differs from " + expected_name +
           " (" + std::to_string(expected.size()) + " bytes) at byte " + std::to_string(at + 1) +
           ", line " + std::to_string(line) + " (both counted from 1):\n  output:   " +
           shown_line(got, at) + "\n  expected: " + shown_line(expected, at);
}

std::optional<std::string> status_difference(const ComRun& run, int expected) {
    const int status = exit_status_of(run);
    if (through_dos(run)) {
        if (status == expected) return std::nullopt;
        return "exit status " + std::to_string(status) + ", expected " + std::to_string(expected);
    }
    // Reached even when the status equals the expected number: a run the runner ended does not
    // count as a match.
    return std::string("no exit status: the runner ended the run (") + ending_word(run) + ", its status " +
           std::to_string(status) + "), expected " + std::to_string(expected);
}

std::string ending_line(const ComRun& run) {
    const std::string status = std::to_string(exit_status_of(run));
    if (through_dos(run)) return "program " + status;
    return "runner " + status + " " + ending_word(run);
}

}  // namespace rmkit::emu::detail
