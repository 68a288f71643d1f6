// Checks of a pseudo-terminal's modes that the host suites share.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

namespace rmkit::host::testing {

// Input modes that raw mode changes and every way out must put back.
inline void expect_modes_equal(const termios& got, const termios& want) {
    EXPECT_EQ(got.c_lflag, want.c_lflag);
    EXPECT_EQ(got.c_iflag, want.c_iflag);
    EXPECT_EQ(got.c_oflag, want.c_oflag);
    EXPECT_EQ(got.c_cc[VMIN], want.c_cc[VMIN]);
}

}  // namespace rmkit::host::testing
