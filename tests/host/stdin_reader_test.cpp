/*
 * Checks that StdinReader hands a program its input as DOS would: line ends as CR LF, errors as
 * DOS codes, and no more bytes than asked for. Most tests queue scripted reads in a FakeOs before
 * the reader runs; read_once then makes one read and keeps the result with the bytes stored. The
 * reader takes the queued steps in order, and in these tests a script that has run out is seen as
 * end of input. Two tests use real pipes instead, with the read on a second thread so that one
 * which blocks shows as a timeout.
 */
#include "platform/host/stdin_reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "common/case_name.h"
#include "common/dos_result.h"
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
    DosResult result;
    std::string stored;
    // Lets whole vectors of reads be compared in one EXPECT_EQ, result and text together.
    bool operator==(const Read&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Read.
void PrintTo(const Read& read, std::ostream* out) {
    PrintTo(read.result, out);
    *out << " \"" << read.stored << '"';
}

constexpr DosResult bytes(uint16_t count) { return DosResult::success(count); }

// The storage is exactly `count` bytes, the most the reader may fill. It is then cut to the count
// the result gives: a read of 10 that returns 5 leaves 5 bytes. After a failure the value is no
// length, so the text is emptied and failures compare as a code and "".
Read read_once(StdinReader& reader, uint16_t count) {
    std::string storage(count, '\0');
    const DosResult result = reader.read(reinterpret_cast<uint8_t*>(storage.data()), count);
    storage.resize(result.failed ? 0 : result.value);
    return {result, storage};
}

TEST(StdinReaderTerminal, LineArrivesWithCrLf) {
    FakeOs os;
    os.reads.push_back(Step{"abc\n"});
    StdinReader reader(os, stdin_fd, Source::terminal);
    const Read got = read_once(reader, 10);
    // Four bytes from the host become five, as the lone LF gains a CR.
    EXPECT_EQ(got.result, bytes(5));
    EXPECT_EQ(got.stored, "abc\r\n");
}

// The line becomes the 8 bytes "abcdef\r\n", handed out as 3, 3 and 2. The third read has room for
// one byte more but stops at the end of the line: a terminal read never runs on into the next
// line.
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
    // The script is empty by now, so a count of 0 tells the program that input has ended.
    EXPECT_EQ(read_once(reader, 10).result, bytes(0));
}

// Unlike a terminal, a file fills the count across line ends and host reads: 8 bytes are the 5 of
// "one\r\n" and 3 from the second step. A CR LF already in the file gains no second CR.
TEST(StdinReaderFile, TakesCountBytesAcrossLinesAndShortReads) {
    FakeOs os;
    os.reads.push_back(Step{"one\r\n"});
    os.reads.push_back(Step{"two\r\nthree"});
    StdinReader reader(os, stdin_fd, Source::file);
    EXPECT_EQ(read_once(reader, 8).stored, "one\r\ntwo");
    EXPECT_EQ(read_once(reader, 100).stored, "\r\nthree");
    EXPECT_EQ(read_once(reader, 100).result, bytes(0));
}

// Asking for nothing must not make the program wait for a line to be typed, nor use up a line that
// a later read should get.
TEST(StdinReaderTerminal, CountZeroWaitsForNoLine) {
    FakeOs os;
    os.reads.push_back(Step{"kept\n"});
    StdinReader reader(os, stdin_fd, Source::terminal);
    EXPECT_EQ(read_once(reader, 0).result, bytes(0));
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
    // Run on another thread, since a read that held out for all 64 bytes would block here while
    // the write end is open.
    auto reading = std::async(std::launch::async, [&] { return read_once(reader, 64); });
    const bool returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::close(ends[1]);   // lets a read that waits for the count end
    // Not an ASSERT: closing the write end has already released a stuck read, so get() below can
    // finish either way.
    EXPECT_TRUE(returned) << "the read waited for the writer to close";
    EXPECT_EQ(reading.get().stored, "12\r\n");
    ::close(ends[0]);
}

// A pipe its parent made non-blocking, its line written a while after the
// read began: the read waits for it instead of taking EAGAIN as the end.
TEST(StdinReaderDevice, NonBlockingPipeIsWaitedOn) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // O_NONBLOCK is added to the flags already set, as F_SETFL replaces them all.
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
    StdinReader reader(posix_os(), ends[0], Source::device);
    auto reading = std::async(std::launch::async, [&] { return read_once(reader, 64); });
    ::usleep(200'000);
    // Written only after the pause, so that the read has most likely met the empty pipe first. The
    // write end is closed before the result is checked, because the future's destructor waits for
    // the thread.
    ASSERT_EQ(::write(ends[1], "late\n", 5), 5);
    const bool returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::close(ends[1]);
    ASSERT_TRUE(returned);
    EXPECT_EQ(reading.get().stored, "late\r\n");
    ::close(ends[0]);
}

TEST(StdinReaderDevice, WouldBlockWaitsInPollWithoutATimeout) {
    FakeOs os;
    os.reads = {Step::fail(EAGAIN), Step{"x"}};
    StdinReader reader(os, stdin_fd, Source::device);
    EXPECT_EQ(read_once(reader, 10).stored, "x");
    // Exactly one poll, with -1 for no time limit: a finite timeout could run out before the
    // writer has anything to send.
    EXPECT_EQ(os.poll_timeouts, std::vector<int>{-1});
}

// Reads of pipes and files as the program sees them: `counts` are the reads
// made, `given` what each stored.
struct TextCase {
    const char* name;
    Source source;
    hosted::InputText text;
    std::vector<Step> reads;
    // One count for each entry in `given`; a last count paired with "" checks the end of input.
    std::vector<uint16_t> counts;
    std::vector<std::string> given;
};

// The reader has to carry state between reads. In room_for_the_cr_alone, "ab\ncd" read by threes
// gives "ab\r", then the LF still owed by itself, then "cd". In cr_lf_split_across_reads the CR
// that ended the first read is remembered, so the LF that opens the next gets no second one. The
// last row shows that a terminal's lines are converted even when the text is to be unchanged.
const TextCase text_cases[] = {
    {"lone_lf_as_cr_lf", Source::device, hosted::InputText::dos, {Step{"12345\n"}, Step{"6\n"}},
     {64, 64, 64}, {"12345\r\n", "6\r\n", ""}},
    {"cr_lf_stays", Source::device, hosted::InputText::dos, {Step{"a\r\nb"}}, {64}, {"a\r\nb"}},
    {"cr_lf_split_across_reads", Source::device, hosted::InputText::dos, {Step{"a\r"}, Step{"\nb"}},
     {64, 64}, {"a\r", "\nb"}},
    {"room_for_the_cr_alone", Source::device, hosted::InputText::dos, {Step{"ab\ncd"}},
     {3, 3, 3}, {"ab\r", "\n", "cd"}},
    {"lone_cr_stays", Source::device, hosted::InputText::dos, {Step{"a\rb"}}, {64}, {"a\rb"}},
    {"file_across_lines", Source::file, hosted::InputText::dos, {Step{"one\ntwo\n"}}, {7, 64},
     {"one\r\ntw", "o\r\n"}},
    {"unchanged_pipe", Source::device, hosted::InputText::unchanged, {Step{"a\nb\n"}}, {64},
     {"a\nb\n"}},
    {"unchanged_file", Source::file, hosted::InputText::unchanged, {Step{"a\n"}, Step{"\n"}}, {3},
     {"a\n\n"}},
    {"terminal_lines_always_dos", Source::terminal, hosted::InputText::unchanged, {Step{"t\n"}},
     {64}, {"t\r\n"}},
};

class StdinReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StdinReaderText, LinuxTextAsDosTextUnlessUnchanged) {
    FakeOs os;
    os.reads.assign(GetParam().reads.begin(), GetParam().reads.end());
    StdinReader reader(os, stdin_fd, GetParam().source, GetParam().text);
    std::vector<std::string> given;
    // All the counts go to the same reader, so what one read holds back reaches the next.
    for (const uint16_t count : GetParam().counts) given.push_back(read_once(reader, count).stored);
    EXPECT_EQ(given, GetParam().given);
}

INSTANTIATE_TEST_SUITE_P(Texts, StdinReaderText, ::testing::ValuesIn(text_cases),
                         rmkit::testing::case_name);

struct FailureCase {
    const char* name;
    Source source;
    // May be shorter than the reads need; whatever comes after the last step is end of input.
    std::vector<Step> reads;
    std::vector<Read> expected;   // two reads of 10 bytes
};

// Expected for EBADF and EISDIR; EIO is a read fault, and ENOMEDIUM, which has no code of its own
// here, a general failure.
constexpr DosResult access_denied = DosResult::error(dos_error_access_denied);
constexpr DosResult read_fault = DosResult::error(dos_error_read_fault);

// In file_error_after_bytes the first read gets "ab", asks for more and meets EIO: it returns the
// 2 bytes, and the next read gives the error rather than "cd". The directory row needs two failing
// steps because a reported error is not repeated: the second read asks the host again.
const FailureCase failure_cases[] = {
    {"terminal_error", Source::terminal, {Step::fail(EIO)}, {{read_fault, ""}, {bytes(0), ""}}},
    {"file_not_open_for_reading", Source::file, {Step::fail(EBADF)},
     {{access_denied, ""}, {bytes(0), ""}}},
    {"directory", Source::file, {Step::fail(EISDIR), Step::fail(EISDIR)},
     {{access_denied, ""}, {access_denied, ""}}},
    {"file_error_after_bytes", Source::file, {Step{"ab"}, Step::fail(EIO), Step{"cd"}},
     {{bytes(2), "ab"}, {read_fault, ""}}},
    {"device_error", Source::device, {Step::fail(EIO), Step{"xy"}},
     {{read_fault, ""}, {bytes(2), "xy"}}},
    {"unknown_error", Source::device, {Step::fail(ENOMEDIUM)},
     {{DosResult::error(dos_error_general_failure), ""}, {bytes(0), ""}}},
    {"terminal_interrupted", Source::terminal, {Step::fail(EINTR), Step{"x\n"}},
     {{bytes(3), "x\r\n"}, {bytes(0), ""}}},
    {"file_interrupted", Source::file, {Step::fail(EINTR), Step{"xy"}}, {{bytes(2), "xy"}, {bytes(0), ""}}},
    {"device_interrupted", Source::device, {Step::fail(EINTR), Step{"xy"}},
     {{bytes(2), "xy"}, {bytes(0), ""}}},
    {"end_of_file", Source::file, {}, {{bytes(0), ""}, {bytes(0), ""}}},
    {"end_of_pipe", Source::device, {}, {{bytes(0), ""}, {bytes(0), ""}}},
};

class StdinReaderFailure : public ::testing::TestWithParam<FailureCase> {};

// An error is DOS's code for it, given once, after any bytes that came
// before it in the same read; an interrupted read is made again.
TEST_P(StdinReaderFailure, ErrorsAreDosCodesAndInterruptionsAreRetried) {
    FakeOs os;
    os.reads.assign(GetParam().reads.begin(), GetParam().reads.end());
    StdinReader reader(os, stdin_fd, GetParam().source);
    std::vector<Read> got;
    // Ten bytes are more than any row supplies, so a file read that has got some bytes asks again
    // and meets the next step.
    for (size_t read = 0; read < GetParam().expected.size(); ++read) got.push_back(read_once(reader, 10));
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reads, StdinReaderFailure, ::testing::ValuesIn(failure_cases),
                         rmkit::testing::case_name);

}  // namespace
}  // namespace rmkit::host
