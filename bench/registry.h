// Each benchmark file registers its cases here. Names read
// "<measure>/<input set>:<routine>", the toolkit's routine first, so the
// summary in bench/run pairs each with its references.
#pragma once

namespace rmkit::bench {

void register_host_benchmarks();    // dump lines and the refresh wait on the host provider

}  // namespace rmkit::bench
