// Table cases print as their names in test listings instead of as raw bytes.
// A test file brings this in with `using testing::PrintTo;` next to its cases.
#pragma once

#include <ostream>

namespace rmkit::host::testing {

template <typename Case>
    requires requires(const Case& named) { named.name; }
void PrintTo(const Case& named, std::ostream* out) {
    *out << named.name;
}

}  // namespace rmkit::host::testing
