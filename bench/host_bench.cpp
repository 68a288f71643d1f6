// The toolkit on the host provider: dbg_dump lines written to /dev/null (and
// the platform calls of a line alone, the floor under them), and
// hw_refresh_wait(10000) against its nominal 10,000 x 30.17 us.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "line_calls.h"
#include "pattern.h"
#include "registry.h"
#include <rmkit/clock/timing.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/dump.h>
#include "platform/host/host_port.h"

namespace rmkit::bench {

namespace {
constexpr std::int64_t bytes_per_text_line = 80;   // 78 characters, CR, LF
constexpr std::uint32_t refresh_periods = 10'000;
constexpr int refresh_repetitions = 15;

// While it lives, standard output goes to /dev/null; the benchmark's own
// report, which also goes to standard output, is written after it is gone.
class QuietStdout {
public:
    QuietStdout() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        close(null_fd);
    }
    ~QuietStdout() {
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

// A host port made on the quiet standard output, without a keyboard.
class QuietHost {
public:
    QuietHost() {
        platform_install(port_);
        fill_pattern(port_.memory());
    }
    ~QuietHost() { port_.finish(); }
    QuietHost(const QuietHost&) = delete;
    QuietHost& operator=(const QuietHost&) = delete;

private:
    QuietStdout quiet_;
    host::HostPort port_{host::posix_os(), false};
};

// One line per iteration, stepping through the pattern segment.
void dump_line(benchmark::State& state) {
    QuietHost host;
    std::uint16_t offset = 0;
    for (auto _ : state) {
        dbg_dump(pattern_segment, offset, 1);
        offset = static_cast<std::uint16_t>(offset + bytes_per_dump_line);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes_per_text_line);
}

void port_calls_alone(benchmark::State& state) {
    QuietHost host;
    std::uint16_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(port_calls_of_line(platform(), SegAddr{pattern_segment, offset}));
        offset = static_cast<std::uint16_t>(offset + bytes_per_dump_line);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * bytes_per_text_line);
}

// Wall time of each wait; bench/run reports the median against the nominal.
void refresh_wait(benchmark::State& state) {
    QuietHost host;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        hw_refresh_wait(refresh_periods);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
}
}  // namespace

void register_host_benchmarks() {
    benchmark::RegisterBenchmark("dump_line/pattern:dbg_dump", dump_line);
    benchmark::RegisterBenchmark("dump_line/pattern:its platform calls alone", port_calls_alone);
    benchmark::RegisterBenchmark("refresh_wait/10000:hw_refresh_wait", refresh_wait)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(refresh_repetitions)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace rmkit::bench
