// SHOWNUM.COM, the binary itself, on a 16-bit CPU emulator inside the
// simulated PC: the same bytes and exit status as the source's run there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rmkit/platform/bios_keys.h>
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "../src/shownum.h"

namespace {

using rmkit::KeyCode;

constexpr KeyCode enter = rmkit::bios_keys::enter;
const std::string number = "-17\r\n";

TEST(ShownumCom, SameBytesAndStatusAsTheSourceOnTheSimulatedPc) {
    rmkit::sim::SimConfig config;
    config.command_line = " alpha beta";
    const rmkit::emu::ComRun com = rmkit::emu::run_com(SHOWNUM_COM, config, {enter}, number);

    rmkit::sim::SimPc pc{config};
    pc.redirected_input(number);
    pc.type_when_waited(enter);
    const auto source = rmkit::sim::run_program(pc, shownum_main);

    EXPECT_EQ(com.message, "");
    EXPECT_EQ(com.end, rmkit::emu::RunEnd::terminated);
    EXPECT_EQ(com.out, pc.handle_output(rmkit::stdout_handle));
    EXPECT_EQ(com.exit_status, source.exit_status);
}

}  // namespace
