// shownum on the simulated PC: its command line, standard input and keys are
// scripted, its output and exit status checked.
#include <gtest/gtest.h>

#include <string>

#include <rmkit/platform/bios_keys.h>
#include <rmkit/platform/sim/sim_pc.h>

#include "../src/shownum.h"

namespace {

using rmkit::KeyCode;
using rmkit::sim::SimConfig;
using rmkit::sim::SimPc;

constexpr KeyCode enter = rmkit::bios_keys::enter;

SimConfig with_command_line(const char* line) {
    SimConfig config;
    config.command_line = line;
    return config;
}

TEST(Shownum, ShowsTheNumberTheTimeAndExitsWithItsLowByte) {
    SimPc pc{with_command_line(" alpha  beta")};
    pc.redirected_input("-17\r\n");
    pc.type_when_waited(enter);
    const auto result = rmkit::sim::run_program(pc, shownum_main);

    EXPECT_EQ(pc.output(),
              "shownum [alpha] [beta]\r\n"
              "number? \r\n"
              "decimal -17\r\n"
              "hex FFFFFFEF\r\n"
              "low byte 11101111\r\n"
              "time 09:26:54\r\n"   // the first second boundary after the default start
              "press a key\r\n");
    EXPECT_EQ(result.exit_status, 0xEF);
}

// Digits on the stack where the program's frames will lie, as an earlier
// call leaves them: an empty input must not read them as the number.
[[gnu::noinline]] void leave_digits_on_the_stack() {
    volatile char digits[16384];
    for (volatile char& digit : digits) digit = '4';
}

TEST(Shownum, WithoutArgumentsOrInputShowsZero) {
    SimPc pc;
    pc.redirected_input("");
    pc.type_when_waited(enter);
    leave_digits_on_the_stack();
    const auto result = rmkit::sim::run_program(pc, shownum_main);

    EXPECT_NE(pc.output().find("shownum\r\nnumber? \r\ndecimal 0\r\nhex 00000000\r\n"), std::string::npos)
        << pc.output();
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
