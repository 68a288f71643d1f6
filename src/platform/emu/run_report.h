// What rmkit-run says about a run: how an output differs from the one
// expected, whether the status was the one expected, and how the run ended
// in words a script can read back (--status-file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu::detail {

// The bytes between quotes with CR, LF, tab, backslash, quote and every
// other control or non-ASCII byte escaped: "two\r\n", "\x1b[0m".
std::string visible(std::string_view bytes);

// Where `got` first differs from `expected`: the byte and the line it lies
// in, both counted from 1, and that line of each shown visibly; nullopt
// when they are equal.
std::optional<std::string> output_difference(std::string_view got, std::string_view expected,
                                             const std::string& expected_name);

// "exit status 3, expected 0" when a run did not end through DOS with the
// status expected (one of the runner's is told as the runner's).
std::optional<std::string> status_difference(const ComRun& run, int expected);

// One line for --status-file: "program 3" for a program that ended through
// DOS with status 3, "runner 207 stack-overflow" for a run the runner ended.
std::string ending_line(const ComRun& run);

}  // namespace rmkit::emu::detail
