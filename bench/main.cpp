// rmkit-bench: the toolkit's memory dump and refresh wait on the host
// provider (the converters: rmkit-convert-pairs). Run it directly or through bench/run.
#include <benchmark/benchmark.h>

#include "registry.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    rmkit::bench::register_host_benchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
