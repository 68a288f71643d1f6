/*
 * Checks that an output buffer collects appended bytes, writes them in order when it fills or is
 * flushed, and reports how the writes went. FakeOs plays the descriptor: each scripted step
 * decides how many bytes one write takes or which error it gives, and what was taken gathers in
 * os.written. Once the script is used up, writes take all they are offered. The tests compare that
 * text with what was appended, which shows lost, doubled or reordered bytes alike.
 */
#include "platform/host/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::FakeOs;
using testing::Step;

constexpr int stdout_fd = 1;

WriteOutcome append_text(OutputBuffer& buffer, const std::string& text) {
    return buffer.append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct FlushCase {
    const char* name;
    std::vector<Step> writes;
    WriteOutcome outcome;
    std::string written;
};

// The text has 12 bytes. In short_writes the steps take 3, 1 and 5, and an unscripted fourth write
// takes the last 3. EINTR is retried from where the text stands, while another error ends the
// flush with the bytes taken so far. A write that takes 0 bytes counts as a failure, since
// retrying it could go on forever.
const FlushCase flush_cases[] = {
    {"whole", {}, WriteOutcome::done, "hello, world"},
    {"short_writes", {Step::take(3), Step::take(1), Step::take(5)}, WriteOutcome::done,
     "hello, world"},
    {"interrupted", {Step::fail(EINTR), Step::take(4), Step::fail(EINTR)}, WriteOutcome::done,
     "hello, world"},
    {"closed_pipe", {Step::take(5), Step::fail(EPIPE)}, WriteOutcome::closed_pipe, "hello"},
    {"io_error", {Step::fail(EIO)}, WriteOutcome::failed, ""},
    {"takes_nothing", {Step::take(2), Step::take(0)}, WriteOutcome::failed, "he"},
};

class OutputBufferFlush : public ::testing::TestWithParam<FlushCase> {};

TEST_P(OutputBufferFlush, WritesInOrderUntilDoneOrFailed) {
    FakeOs os;
    os.writes.assign(GetParam().writes.begin(), GetParam().writes.end());
    OutputBuffer buffer(os, stdout_fd);
    ASSERT_EQ(append_text(buffer, "hello, "), WriteOutcome::done);
    ASSERT_EQ(append_text(buffer, "world"), WriteOutcome::done);
    EXPECT_EQ(os.written, "") << "nothing may go out before the flush";
    EXPECT_EQ(buffer.flush(), GetParam().outcome);
    EXPECT_EQ(os.written, GetParam().written);
    // This holds for the failing cases too: what could not be written is dropped, not kept for the
    // next flush.
    EXPECT_EQ(buffer.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Writes, OutputBufferFlush, ::testing::ValuesIn(flush_cases),
                         rmkit::testing::case_name);

TEST(OutputBuffer, FullBufferGoesOutFirstKeepingOrder) {
    FakeOs os;
    OutputBuffer buffer(os, stdout_fd);
    std::string text;
    for (size_t i = 0; i < OutputBuffer::capacity * 2 + 17; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    EXPECT_EQ(append_text(buffer, text), WriteOutcome::done);
    // Two full buffers go out during the append and the last 17 bytes wait for the flush. The
    // running alphabet would show a block written out of order.
    EXPECT_EQ(os.written.size(), OutputBuffer::capacity * 2);
    EXPECT_EQ(buffer.flush(), WriteOutcome::done);
    EXPECT_EQ(os.written, text);
}

// Short texts take a copy of their own and longer ones the general path;
// every length up to past the border, ending anywhere near the buffer's end,
// also in a buffer that takes none inline.
TEST(OutputBuffer, TextsOfEveryShortLengthKeepTheirBytesNearTheEnd) {
    const std::string text = "ABCDEFG";
    for (const auto few : {OutputBuffer::FewInline::yes, OutputBuffer::FewInline::no}) {
        for (size_t room = 0; room <= text.size(); ++room) {
            for (size_t length = 0; length <= text.size(); ++length) {
                FakeOs os;
                OutputBuffer buffer(os, stdout_fd, few);
                // The filler leaves exactly `room` bytes free, so a text of 5 with 3 left has to
                // cross the end of the buffer. The bar appended after it shows that the text took
                // up its own length and no more.
                const std::string filler(OutputBuffer::capacity - room, '.');
                ASSERT_EQ(append_text(buffer, filler), WriteOutcome::done);
                ASSERT_EQ(append_text(buffer, text.substr(0, length)), WriteOutcome::done);
                ASSERT_EQ(append_text(buffer, "|"), WriteOutcome::done);
                ASSERT_EQ(buffer.flush(), WriteOutcome::done);
                EXPECT_EQ(os.written, filler + text.substr(0, length) + "|")
                    << length << " bytes with " << room << " left";
            }
        }
    }
}

// The owner of a buffer that takes none inline sees every byte on its way.
TEST(OutputBuffer, FewInlineOnlyWhereAllowedAndWhenFourMoreFit) {
    const uint8_t byte = 'x';
    FakeOs os;
    OutputBuffer watched(os, stdout_fd, OutputBuffer::FewInline::no);
    EXPECT_FALSE(watched.append_few(&byte, 1));
    EXPECT_FALSE(watched.append_byte(byte));
    EXPECT_EQ(watched.pending(), 0u);

    OutputBuffer buffer(os, stdout_fd);
    EXPECT_FALSE(buffer.append_few(&byte, 0)) << "an empty text takes the general path";
    // Four bytes are left, the least with which append_few accepts a text. Its one byte leaves
    // three, so both inline calls then refuse and pending stays at capacity - 3. After a flush
    // there is room again, and 'y' goes in inline.
    ASSERT_EQ(append_text(buffer, std::string(OutputBuffer::capacity - 4, '.')), WriteOutcome::done);
    EXPECT_TRUE(buffer.append_few(&byte, 1));
    EXPECT_FALSE(buffer.append_few(&byte, 1)) << "three left: not four";
    EXPECT_FALSE(buffer.append_byte(byte));
    EXPECT_EQ(buffer.pending(), OutputBuffer::capacity - 3);
    ASSERT_EQ(buffer.flush(), WriteOutcome::done);
    EXPECT_TRUE(buffer.append_byte('y'));
    ASSERT_EQ(buffer.flush(), WriteOutcome::done);
    EXPECT_EQ(os.written.substr(os.written.size() - 2), "xy");
}

TEST(OutputBuffer, ClosedPipeDuringAppendIsReported) {
    FakeOs os;
    os.writes.push_back(Step::fail(EPIPE));
    OutputBuffer buffer(os, stdout_fd);
    // One byte more than fits, so the append itself has to write and meets the error without a
    // flush call.
    const std::string text(OutputBuffer::capacity + 1, 'x');
    EXPECT_EQ(append_text(buffer, text), WriteOutcome::closed_pipe);
}

TEST(OutputBuffer, FailedFlushDuringALongAppendIsReportedThoughLaterPartsGo) {
    FakeOs os;
    os.writes.push_back(Step::fail(EIO));
    OutputBuffer buffer(os, stdout_fd);
    // Three buffers' worth: the first flush fails, the second goes out.
    const std::string text(3 * OutputBuffer::capacity - 1, 'x');
    // The first failure is what the append returns, even though the second write succeeds. One
    // buffer's worth is lost, one is written, and the last capacity - 1 bytes are still pending,
    // so os.written holds just one capacity.
    EXPECT_EQ(append_text(buffer, text), WriteOutcome::failed);
    EXPECT_EQ(os.written.size(), OutputBuffer::capacity);
}

TEST(OutputBuffer, FailedBytesAreDroppedAndLaterOnesStillGo) {
    FakeOs os;
    os.writes.push_back(Step::fail(EIO));
    OutputBuffer buffer(os, stdout_fd);
    append_text(buffer, "lost");
    EXPECT_EQ(buffer.flush(), WriteOutcome::failed);
    append_text(buffer, "kept");
    EXPECT_EQ(buffer.flush(), WriteOutcome::done);
    EXPECT_EQ(os.written, "kept");
}

}  // namespace
}  // namespace rmkit::host
