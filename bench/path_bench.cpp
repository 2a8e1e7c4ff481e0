// Cost of one View, Predicted Paths prediction: BM_PredictPaths/<integrator>/N
// steps one copy of N bodies (a random cloud) for 1,000 ticks of 150 s on
// one core, as the paths' worker does, and records up to fifty paths. The
// paths are those of the heaviest bodies bound to nothing, so that every one
// is 1,000 ticks long (PathPrediction::kUnboundTicks).

#include <benchmark/benchmark.h>

#include <vector>

#include "integrator.h"
#include "predictedPaths.h"
#include "support/modelSupport.h"

namespace
{
void BM_PredictPaths(benchmark::State& state)
{
    const auto kind = static_cast<IntegratorKind>(state.range(0));
    const int n = int(state.range(1));
    const float dt = 150.0f;
    const univers u = testsupport::RandomCloud(n, 42);
    std::vector<int> bodies;
    for (int i : PathPrediction::Chosen(u, ViewOrigin(0), -1))
        if (PathPrediction::TicksFor(u, i, dt) == PathPrediction::kUnboundTicks)
            bodies.push_back(i);
    if (bodies.empty())
    {
        state.SkipWithError("no body of the cloud is unbound");
        return;
    }
    std::size_t points = 0;
    for (auto _ : state)
    {
        const PredictedPaths paths = PathPrediction::Compute(
            u, ViewOrigin(0), bodies,
            [integrator = Integrator(kind)](univers& w, float s) mutable { integrator.Step(w, s); },
            dt);
        points = paths.empty() ? 0 : paths.front().points.size();
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["paths"] = static_cast<double>(bodies.size());
    state.counters["ticks"] = static_cast<double>(points) - 1.0;
}
BENCHMARK(BM_PredictPaths)
    ->Args({int(IntegratorKind::Classic), 100})
    ->Args({int(IntegratorKind::Classic), 1000})
    ->Args({int(IntegratorKind::Leapfrog), 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
