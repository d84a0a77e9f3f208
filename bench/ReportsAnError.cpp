// Not a benchmark: a program of the benchmarks' main whose one benchmark reports an error. `make
// bench` runs it first and fails unless it fails, so that an error in a real benchmark is known to
// fail the run.
#include <benchmark/benchmark.h>

namespace {

void BM_ReportsAnError(benchmark::State& state) {
    for (auto _ : state) {
        state.SkipWithError("reported on purpose");
        break;
    }
}
BENCHMARK(BM_ReportsAnError);

} // namespace
