// rmkit-bench: the toolkit's conversions and memory dump beside the library
// routines a program would otherwise use. Run it directly or through bench/run.
#include <benchmark/benchmark.h>

#include "registry.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    rmkit::bench::register_text_benchmarks();
    rmkit::bench::register_parse_benchmarks();
    rmkit::bench::register_host_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
