#include <rmkit/platform/host/stdin_reader.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/common/case_name.h"
#include "tests/host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::FakeOs;
using testing::Step;

constexpr int stdin_fd = 0;

// One read of `count` bytes; the text is what was stored.
struct Read {
    uint16_t result;
    std::string stored;
};

Read read_once(StdinReader& reader, uint16_t count) {
    std::string storage(count, '\0');
    const uint16_t result = reader.read(reinterpret_cast<uint8_t*>(storage.data()), count);
    storage.resize(result);
    return {result, storage};
}

TEST(StdinReaderTerminal, LineArrivesWithCrLf) {
    FakeOs os;
    os.reads.push_back(Step{"abc\n"});
    StdinReader reader(os, stdin_fd, true);
    const Read got = read_once(reader, 10);
    EXPECT_EQ(got.result, 5);
    EXPECT_EQ(got.stored, "abc\r\n");
}

TEST(StdinReaderTerminal, RestOfTheLineWaitsForTheNextReads) {
    FakeOs os;
    os.reads.push_back(Step{"abcdef\n"});
    os.reads.push_back(Step{"second\n"});
    StdinReader reader(os, stdin_fd, true);
    EXPECT_EQ(read_once(reader, 3).stored, "abc");
    EXPECT_TRUE(reader.holds_line());
    EXPECT_EQ(read_once(reader, 3).stored, "def");
    EXPECT_EQ(read_once(reader, 3).stored, "\r\n");
    EXPECT_FALSE(reader.holds_line());
    EXPECT_EQ(read_once(reader, 20).stored, "second\r\n");
}

TEST(StdinReaderTerminal, EnterAloneGivesCrLf) {
    FakeOs os;
    os.reads.push_back(Step{"\n"});
    StdinReader reader(os, stdin_fd, true);
    EXPECT_EQ(read_once(reader, 2).stored, "\r\n");
}

TEST(StdinReaderTerminal, EndOfInputWithoutNewlineIsKeptAsTyped) {
    FakeOs os;
    os.reads.push_back(Step{"ab"});   // Ctrl-D after "ab"
    StdinReader reader(os, stdin_fd, true);
    EXPECT_EQ(read_once(reader, 10).stored, "ab");
    EXPECT_EQ(read_once(reader, 10).result, 0);
}

TEST(StdinReaderStream, TakesCountBytesAcrossLinesAndPipeChunks) {
    FakeOs os;
    os.reads.push_back(Step{"one\r\n"});
    os.reads.push_back(Step{"two\r\nthree"});
    StdinReader reader(os, stdin_fd, false);
    EXPECT_EQ(read_once(reader, 8).stored, "one\r\ntwo");
    EXPECT_EQ(read_once(reader, 100).stored, "\r\nthree");
    EXPECT_EQ(read_once(reader, 100).result, 0);
}

struct FailureCase {
    const char* name;
    bool terminal;
    std::vector<Step> reads;
    Read expected;
};

const FailureCase failure_cases[] = {
    {"terminal_error", true, {Step::fail(EIO)}, {0, ""}},
    {"stream_error", false, {Step::fail(EBADF)}, {0, ""}},
    {"stream_error_after_bytes", false, {Step{"ab"}, Step::fail(EIO)}, {2, "ab"}},
    {"terminal_interrupted", true, {Step::fail(EINTR), Step{"x\n"}}, {3, "x\r\n"}},
    {"stream_interrupted", false, {Step::fail(EINTR), Step{"xy"}}, {2, "xy"}},
    {"end_of_input", false, {}, {0, ""}},
};

class StdinReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StdinReaderFailure, ErrorsGiveNoBytesAndInterruptionsAreRetried) {
    FakeOs os;
    os.reads.assign(GetParam().reads.begin(), GetParam().reads.end());
    StdinReader reader(os, stdin_fd, GetParam().terminal);
    const Read got = read_once(reader, 10);
    EXPECT_EQ(got.result, GetParam().expected.result);
    EXPECT_EQ(got.stored, GetParam().expected.stored);
}

INSTANTIATE_TEST_SUITE_P(Reads, StdinReaderFailure, ::testing::ValuesIn(failure_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
