// A converter's text taken from a buffer filled with a guard byte, so that a
// write past the text's room shows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

namespace rmkit::testing {

inline constexpr char text_guard = '\xEE';

// Runs `convert` on a guard-filled buffer and returns the text; fails when
// the converter wrote past `longest` bytes (text and NUL).
template <typename Convert>
std::string convert_guarded(Convert convert, std::size_t longest) {
    std::array<char, 24> buffer;
    buffer.fill(text_guard);
    convert(buffer.data());
    for (std::size_t i = longest; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], text_guard) << "byte " << i;
    return std::string(buffer.data());
}

}  // namespace rmkit::testing
