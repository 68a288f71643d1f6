// A program's globals destroyed after its entry has returned: on the host and
// on the simulated PC, as on DOS, with the machine still there, their output
// where the rest of the program's goes. A routine with no machine at all ends
// the program with one line instead of a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include <rmkit/platform/hosted/no_platform.h>
#include "common/case_name.h"
#include "common/goodbye/goodbye.h"
#include "host/pty_process.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

struct ProviderCase {
    const char* name;
    const char* program;
};

class GlobalDestructors : public ::testing::TestWithParam<ProviderCase> {};

TEST_P(GlobalDestructors, WriteToStandardOutputAfterTheEntry) {
    const testing::DetachedRun run = testing::run_without_terminal(GetParam().program);
    ASSERT_TRUE(run.status && WIFEXITED(*run.status)) << "status " << run.status.value_or(-1);
    EXPECT_EQ(WEXITSTATUS(*run.status), 0) << run.err;
    EXPECT_EQ(run.out, goodbye_output);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Providers, GlobalDestructors,
                         ::testing::Values(ProviderCase{"host", RMKIT_GOODBYE_HOST_PATH},
                                           ProviderCase{"sim", RMKIT_GOODBYE_SIM_PATH}),
                         rmkit::testing::case_name);

struct MissingCase {
    const char* name;
    std::vector<std::string> arguments;
};

class NoPlatform : public ::testing::TestWithParam<MissingCase> {};

TEST_P(NoPlatform, EndsWithOneLine) {
    const testing::DetachedRun run =
        testing::run_without_terminal(RMKIT_NO_PLATFORM_PATH, GetParam().arguments);
    ASSERT_TRUE(run.status && WIFEXITED(*run.status)) << "status " << run.status.value_or(-1);
    EXPECT_EQ(WEXITSTATUS(*run.status), hosted::exit_no_platform);
    EXPECT_EQ(run.err, "rmkit_no_platform_program: no platform installed\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Calls, NoPlatform,
                         ::testing::Values(MissingCase{"before_any_run", {}},
                                           MissingCase{"after_a_simulated_run", {"after"}}),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
