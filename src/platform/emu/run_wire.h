// A run's result as bytes, for a run made in a process of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu::detail {

struct ContainedRun {
    ComRun run;
    // The simulated PC as the run left it, for the caller's own; none when
    // the run's machine was its own, or its process gave no result.
    std::optional<sim::SimPc::State> machine;
};

std::string encode(const ContainedRun& run);
// Throws std::runtime_error on bytes that are no whole encoded run.
ContainedRun decode(std::string_view bytes);

}  // namespace rmkit::emu::detail
