// One platform call of the simulated PC's log as a line of text, for a log
// a person reads and a test compares: "port_in 0071 -> 0026".
#pragma once

#include <string>

#include <rmkit/platform/sim/call_log.h>

namespace rmkit::sim {

std::string call_text(const Call& call);

}  // namespace rmkit::sim
