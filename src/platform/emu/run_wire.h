// A run's result as bytes, for a run made in a process of its own.
#pragma once

#include <string>
#include <string_view>

#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu::detail {

std::string encode(const ComRun& run);
// Throws std::runtime_error on bytes that are no whole encoded run.
ComRun decode(std::string_view bytes);

}  // namespace rmkit::emu::detail
