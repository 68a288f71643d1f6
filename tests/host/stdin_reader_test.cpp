#include "platform/host/stdin_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "common/case_name.h"
#include "host/fake_os.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

using testing::FakeOs;
using testing::Step;

using Source = StdinReader::Source;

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
    StdinReader reader(os, stdin_fd, Source::terminal);
    const Read got = read_once(reader, 10);
    EXPECT_EQ(got.result, 5);
    EXPECT_EQ(got.stored, "abc\r\n");
}

TEST(StdinReaderTerminal, RestOfTheLineWaitsForTheNextReads) {
    FakeOs os;
    os.reads.push_back(Step{"abcdef\n"});
    os.reads.push_back(Step{"second\n"});
    StdinReader reader(os, stdin_fd, Source::terminal);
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
    StdinReader reader(os, stdin_fd, Source::terminal);
    EXPECT_EQ(read_once(reader, 2).stored, "\r\n");
}

TEST(StdinReaderTerminal, EndOfInputWithoutNewlineIsKeptAsTyped) {
    FakeOs os;
    os.reads.push_back(Step{"ab"});   // Ctrl-D after "ab"
    StdinReader reader(os, stdin_fd, Source::terminal);
    EXPECT_EQ(read_once(reader, 10).stored, "ab");
    EXPECT_EQ(read_once(reader, 10).result, 0);
}

TEST(StdinReaderFile, TakesCountBytesAcrossLinesAndShortReads) {
    FakeOs os;
    os.reads.push_back(Step{"one\r\n"});
    os.reads.push_back(Step{"two\r\nthree"});
    StdinReader reader(os, stdin_fd, Source::file);
    EXPECT_EQ(read_once(reader, 8).stored, "one\r\ntwo");
    EXPECT_EQ(read_once(reader, 100).stored, "\r\nthree");
    EXPECT_EQ(read_once(reader, 100).result, 0);
}

TEST(StdinReaderTerminal, CountZeroWaitsForNoLine) {
    FakeOs os;
    os.reads.push_back(Step{"kept\n"});
    StdinReader reader(os, stdin_fd, Source::terminal);
    EXPECT_EQ(read_once(reader, 0).result, 0);
    EXPECT_EQ(os.reads.size(), 1u) << "nothing read";
    EXPECT_EQ(read_once(reader, 10).stored, "kept\r\n");
}

// A real pipe whose writer has written a line and keeps the pipe open: the
// read hands the line over without waiting for more.
TEST(StdinReaderDevice, PipeHeldOpenGivesTheBytesThatHaveCome) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "12\n", 3), 3);
    StdinReader reader(posix_os(), ends[0], Source::device);
    auto reading = std::async(std::launch::async, [&] { return read_once(reader, 64); });
    const bool returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::close(ends[1]);   // lets a read that waits for the count end
    EXPECT_TRUE(returned) << "the read waited for the writer to close";
    EXPECT_EQ(reading.get().stored, "12\n");
    ::close(ends[0]);
}

struct FailureCase {
    const char* name;
    Source source;
    std::vector<Step> reads;
    Read expected;
};

const FailureCase failure_cases[] = {
    {"terminal_error", Source::terminal, {Step::fail(EIO)}, {0, ""}},
    {"file_error", Source::file, {Step::fail(EBADF)}, {0, ""}},
    {"file_error_after_bytes", Source::file, {Step{"ab"}, Step::fail(EIO)}, {2, "ab"}},
    {"device_error", Source::device, {Step::fail(EIO)}, {0, ""}},
    {"terminal_interrupted", Source::terminal, {Step::fail(EINTR), Step{"x\n"}}, {3, "x\r\n"}},
    {"file_interrupted", Source::file, {Step::fail(EINTR), Step{"xy"}}, {2, "xy"}},
    {"device_interrupted", Source::device, {Step::fail(EINTR), Step{"xy"}}, {2, "xy"}},
    {"end_of_file", Source::file, {}, {0, ""}},
    {"end_of_pipe", Source::device, {}, {0, ""}},
};

class StdinReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StdinReaderFailure, ErrorsGiveNoBytesAndInterruptionsAreRetried) {
    FakeOs os;
    os.reads.assign(GetParam().reads.begin(), GetParam().reads.end());
    StdinReader reader(os, stdin_fd, GetParam().source);
    const Read got = read_once(reader, 10);
    EXPECT_EQ(got.result, GetParam().expected.result);
    EXPECT_EQ(got.stored, GetParam().expected.stored);
}

INSTANTIATE_TEST_SUITE_P(Reads, StdinReaderFailure, ::testing::ValuesIn(failure_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
