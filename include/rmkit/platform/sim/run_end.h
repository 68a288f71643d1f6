// How a simulated PC ends a run from inside the program: terminate and a
// stall throw this through the routines' frames to the run harness. Only the
// simulated PC throws it and only the harness catches it.
#pragma once

namespace rmkit::sim::detail {

struct RunEnded {};

}  // namespace rmkit::sim::detail
