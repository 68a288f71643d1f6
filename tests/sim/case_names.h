// Table cases show by their name in test listings instead of as raw bytes.
#pragma once

#include <ostream>

namespace rmkit::sim::testing {
// The tests' case structs live in their files' unnamed namespace, where
// argument-dependent lookup finds this.
namespace {

template <typename Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace
}  // namespace rmkit::sim::testing
