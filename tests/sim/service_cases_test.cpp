// The table of service-level cases on the simulated PC.
#include <gtest/gtest.h>

#include <rmkit/platform/sim/sim_pc.h>
#include "conformance/service_cases.h"
#include "conformance/service_lines.h"

namespace rmkit::sim {
namespace {

// Standard output and standard error are compared separately. The final read must still return all
// 4 bytes of "kept", which shows that the cases consumed no input, even though one of them reads
// with a count of 0.
TEST(ServiceCases, SameResultsAsDos) {
    SimPc pc;
    pc.redirected_input("kept");
    ASSERT_FALSE(run_program(pc, conformance::run_service_cases).stalled);
    EXPECT_EQ(pc.handle_output(stdout_handle), conformance::expected_service_output());
    EXPECT_EQ(pc.handle_output(stderr_handle), conformance::expected_service_error_output());
    char rest[8] = {};
    EXPECT_EQ(pc.handle_read(stdin_handle, rest, sizeof rest), 4) << "a read of 0 takes nothing";
}

}  // namespace
}  // namespace rmkit::sim
