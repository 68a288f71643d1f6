// The template project's programs as its user runs them: the host program on
// a terminal with arguments, and SHOWNUM.COM in DOSBox with a command line,
// redirected input and a key typed, byte for byte the simulated PC's run of
// the same entry function but for the clock's reading.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>

#include <rmkit/platform/sim/sim_pc.h>

#include "shownum.h"
#include "host/pty_process.h"
#ifdef RMKIT_TEMPLATE_COM
#include "dos/dosbox_run.h"
#include "dos/typed_run.h"
#endif

namespace rmkit::testing {
namespace {

constexpr char number_line[] = "-17\r\n";
constexpr int exit_status = 0xEF;   // the low byte of -17

// The clock's reading, the only part that differs from run to run.
const std::regex time_shown{"time ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\r\n"};

TEST(TemplateHost, ShowsTheArgumentsAndTheNumberAndExitsWithItsLowByte) {
    host::testing::RunOptions options;
    options.arguments = {"alpha", "beta"};
    host::testing::PtyProcess run(RMKIT_TEMPLATE_HOST, options);
    ASSERT_TRUE(run.read_until("number? ")) << run.shown();
    run.send("-17\r");
    ASSERT_TRUE(run.read_until("press a key")) << run.shown();
    // A key that comes before the wait has begun is dropped, as on DOS.
    run.read_settled();
    run.send("q");
    const auto status = run.wait_exit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << run.shown();
    EXPECT_EQ(WEXITSTATUS(*status), exit_status);
    const std::string& shown = run.shown();
    EXPECT_NE(shown.find("shownum [alpha] [beta]\r\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("decimal -17\r\nhex FFFFFFEF\r\nlow byte 11101111\r\n"), std::string::npos) << shown;
    EXPECT_TRUE(std::regex_search(shown, time_shown)) << shown;
}

#ifdef RMKIT_TEMPLATE_COM
std::string without_time(const std::string& output) {
    return std::regex_replace(output, time_shown, "time hh:mm:ss\r\n");
}

TEST(TemplateDos, RunsInDosboxAsOnTheSimulatedPc) {
    if (!dostest::missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
    const dostest::TypedRun run =
        dostest::run_typed({RMKIT_TEMPLATE_COM, " alpha beta<IN.TXT", {{"IN.TXT", number_line}}},
                           {KeyCode::of(0x39, ' ')});
    ASSERT_EQ(run.problem, "");
    EXPECT_TRUE(std::regex_search(run.output, time_shown)) << run.output;

    sim::SimConfig config;
    config.command_line = " alpha beta";
    sim::SimPc pc{config};
    pc.redirected_input(number_line);
    pc.type_when_waited(KeyCode::of(0x39, ' '));
    const sim::RunResult sim = sim::run_program(pc, shownum_main);

    EXPECT_EQ(without_time(run.output), without_time(pc.output()));
    EXPECT_EQ(run.status, exit_status);
    EXPECT_EQ(sim.exit_status, exit_status);
}
#endif

}  // namespace
}  // namespace rmkit::testing
