// Table cases show by their names in test listings instead of as raw bytes.
// A test file brings PrintTo in with `using rmkit::testing::PrintTo;` beside
// its cases, where argument-dependent lookup finds it, and names the
// instantiations of a suite with `rmkit::testing::case_name`.
#pragma once

#include <ostream>
#include <string>

namespace rmkit::testing {

template <typename Case>
    requires requires(const Case& named) { named.name; }
void PrintTo(const Case& named, std::ostream* out) {
    *out << named.name;
}

inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };

}  // namespace rmkit::testing
