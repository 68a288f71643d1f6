// The conformance program on the simulated PC, in every build: it runs to
// its end and none of the cases it checks itself fails.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <rmkit/platform/sim/sim_pc.h>

#include "conformance/conformance.h"

namespace rmkit::sim::testing {
namespace {

TEST(Conformance, EveryCheckedCasePassesOnTheSimulatedPc) {
    SimPc pc;
    pc.redirected_input(conformance_input);
    const RunResult result = run_program(pc, conformance_main);
    ASSERT_FALSE(result.stalled) << pc.output();

    std::istringstream lines{pc.output()};
    int passed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with(" ok\r")) ++passed;
        EXPECT_EQ(line.find(" FAIL"), std::string::npos) << line;
    }
    EXPECT_GT(passed, 0) << pc.output();
}

}  // namespace
}  // namespace rmkit::sim::testing
