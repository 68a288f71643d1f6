// The data segment the providers without DOS (the simulated PC by default,
// the host) report and map the data block at: a value of their own choosing,
// the same on both so that their dumps read the same. On DOS the segment is
// wherever the program was loaded.
#pragma once

#include <stdint.h>

namespace rmkit::hosted {

inline constexpr uint16_t default_data_segment = 0x1234;

}  // namespace rmkit::hosted
