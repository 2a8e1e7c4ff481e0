// Cost of one gravity step against the floor set by its per-pair arithmetic.
//
// BM_UpdateTime runs univers::UpdateTime on N bodies; BM_ExactKernel runs a
// bare loop over the same ordered pairs doing only the arithmetic that the
// step's rounding rules force (quotient, asin, narrowing, pull, cos, sin,
// accumulation). The summary printed after the run gives step / kernel.

#include <benchmark/benchmark.h>

#include "benchSupport.h"
#include "support/modelSupport.h"
#include "univers.h"

namespace
{
void BM_UpdateTime(benchmark::State& state)
{
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    for (auto _ : state)
    {
        u.UpdateTime(150.0f);
        benchmark::ClobberMemory();
    }
    benchsupport::SetPairCounter(state, n);
}

void BM_ExactKernel(benchmark::State& state)
{
    const int n = int(state.range(0));
    benchsupport::RunExactKernel(state, testsupport::RandomCloud(n, 42));
    benchsupport::SetPairCounter(state, n);
}

BENCHMARK(BM_UpdateTime)->Arg(6)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExactKernel)->Arg(6)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchsupport::RatioReporter reporter("BM_UpdateTime", "BM_ExactKernel");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
