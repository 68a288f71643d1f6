// The table of service-level cases on the host, through a scripted operating
// system: standard input a file, standard output and error no terminal.
#include <gtest/gtest.h>

#include "platform/host/host_port.h"
#include "conformance/service_cases.h"
#include "conformance/service_lines.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

TEST(ServiceCases, SameResultsAsDos) {
    testing::FakeOs os;
    os.terminal = false;
    os.file_type = S_IFREG;
    os.reads.push_back(testing::Step{"kept"});
    HostPort port(os, false);
    platform_install(port);
    conformance::run_service_cases();
    port.finish();
    EXPECT_EQ(os.written_to[1], conformance::expected_service_output());
    EXPECT_EQ(os.written_to[2], conformance::expected_service_error_output());
    char rest[8] = {};
    EXPECT_EQ(port.handle_read(stdin_handle, rest, sizeof rest), 4) << "a read of 0 takes nothing";
}

}  // namespace
}  // namespace rmkit::host
