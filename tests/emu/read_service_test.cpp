// DOS's read service on the runner: AX and the carry flag as DOS gives
// them, for a count and for each way the read fails; and how a failed
// write is logged.
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include <rmkit/platform/sim/call_text.h>
#include <rmkit/platform/emu/com_run.h>

namespace rmkit::emu {
namespace {

// mov ah,3Fh / mov bx,HANDLE / mov cx,1 / mov dx,0200h / int 21h, then
// exit with AL, bit 7 set when the carry flag was:
// jnc +2 / or al,80h / mov ah,4Ch / int 21h.
std::vector<uint8_t> read_then_exit(uint8_t handle) {
    return {0xB4, 0x3F, 0xBB, handle, 0x00, 0xB9, 0x01, 0x00, 0xBA, 0x00, 0x02, 0xCD, 0x21,
            0x73, 0x02, 0x0C, 0x80, 0xB4, 0x4C, 0xCD, 0x21};
}
constexpr uint8_t carry = 0x80;

struct ReadCase {
    const char* name;
    uint8_t handle;
    std::string input;            // standard input, a file
    uint16_t fails_with;          // 0: it never fails
    uint8_t status;               // AL, with bit 7 for the carry flag
    std::string call;             // as the call log shows it
};

const ReadCase read_cases[] = {
    {"a_byte", 0, "x", 0, 1, "handle_read 0000 0001 -> 0001"},
    {"end_of_file", 0, "", 0, 0, "handle_read 0000 0001 -> 0000"},
    {"handle_not_open", 5, "x", 0, carry | dos_error_invalid_handle,
     "handle_read 0005 0001 -> failed 0006"},
    {"failing_input", 0, "", dos_error_read_fault, carry | dos_error_read_fault,
     "handle_read 0000 0001 -> failed 001E"},
    {"failing_after_its_bytes", 0, "x", dos_error_access_denied, 1, "handle_read 0000 0001 -> 0001"},
};

class ComRunRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ComRunRead, AxAndTheCarryFlagAsDosGivesThem) {
    sim::SimPc pc;
    pc.redirected_input(GetParam().input);
    if (GetParam().fails_with != 0) pc.input_fails(GetParam().fails_with);
    const std::vector<uint8_t> image = read_then_exit(GetParam().handle);
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.message, "");
    EXPECT_EQ(run.exit_status, GetParam().status);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(sim::call_text(run.calls.front()), GetParam().call);
}

INSTANTIATE_TEST_SUITE_P(Reads, ComRunRead, ::testing::ValuesIn(read_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write to a handle that is not open: the log shows DOS's error, as for
// a read, not the count the program asked for.
TEST(ComRunWrite, AFailedWriteIsLoggedWithItsError) {
    // mov ah,40h / mov bx,5 / mov cx,1 / mov dx,0100h / int 21h, then exit
    // with AL: mov ah,4Ch / int 21h.
    const std::vector<uint8_t> image = {0xB4, 0x40, 0xBB, 0x05, 0x00, 0xB9, 0x01, 0x00, 0xBA,
                                        0x00, 0x01, 0xCD, 0x21, 0xB4, 0x4C, 0xCD, 0x21};
    sim::SimPc pc;
    const ComRun run = run_com_image({image.data(), image.size()}, pc);
    EXPECT_EQ(run.exit_status, dos_error_invalid_handle);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(sim::call_text(run.calls.front()), "handle_write 0005 0001 -> failed 0006");
}

}  // namespace
}  // namespace rmkit::emu
