/*
 * Checks a base port that lets a test supply just the services it needs: calling one left out ends
 * the process with a message naming it, while an overridden one, once installed, receives what the
 * console routines send.
 */
#include <rmkit/platform/sim/stub_port.h>

#include <gtest/gtest.h>

#include <string>

#include <rmkit/console/console.h>

namespace rmkit::sim {
namespace {

// Gives the one service it overrides; every other ends the process naming it.
class OnlyCharOut final : public StubPort {
public:
    void char_out(uint8_t character) override { shown += static_cast<char>(character); }
    std::string shown;
};

TEST(StubPortDeathTest, AServiceNotOverriddenEndsTheProcessWithItsName) {
    OnlyCharOut port;
    // The call runs in a child process, so the test goes on after it dies.
    EXPECT_DEATH(port.key_read(), "platform service key_read is not provided by this port");
    EXPECT_DEATH(port.window_blank(0, 0, ScreenWindow{}), "platform service window_blank is not provided");
    EXPECT_DEATH(port.command_tail(), "platform service command_tail is not provided");
}

TEST(StubPort, AnOverriddenServiceServesTheRoutines) {
    OnlyCharOut port;
    platform_install(port);
    con_write_char('A');
    EXPECT_EQ(port.shown, "A");
}

}  // namespace
}  // namespace rmkit::sim
