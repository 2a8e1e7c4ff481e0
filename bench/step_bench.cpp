// Cost of one gravity step against the floor set by its per-pair arithmetic.
//
// BM_UpdateTime runs univers::UpdateTime on N bodies; BM_ExactKernel runs a
// bare loop over the same ordered pairs doing only the arithmetic that the
// step's rounding rules force (quotient, asin, narrowing, pull, cos, sin,
// accumulation). The summary printed after the run gives step / kernel.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "support/modelSupport.h"
#include "univers.h"

namespace
{
constexpr double kG = 6.67e-11;

void SetPairCounter(benchmark::State& state, int n)
{
    // Iteration time divided by the number of ordered pairs, in ns.
    const double pairs = double(n) * double(n - 1);
    state.counters["ns_per_pair"] =
        benchmark::Counter(pairs * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
}

void BM_UpdateTime(benchmark::State& state)
{
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    for (auto _ : state)
    {
        u.UpdateTime(150.0f);
        benchmark::ClobberMemory();
    }
    SetPairCounter(state, n);
}

void BM_ExactKernel(benchmark::State& state)
{
    const int n = int(state.range(0));
    const univers u = testsupport::RandomCloud(n, 42);
    std::vector<float> x, y, m;
    for (int i = 0; i < n; ++i)
    {
        x.push_back(u.GetSystem(i).GetX());
        y.push_back(u.GetSystem(i).GetY());
        m.push_back(u.GetSystem(i).GetMass());
    }
    for (auto _ : state)
    {
        for (int i = 0; i < n; ++i)
        {
            float fx = 0, fy = 0;
            const double miG = double(m[i]) * kG;
            for (int j = 0; j < n; ++j)
            {
                if (j == i)
                    continue;
                const float dx = x[i] - x[j], dy = y[i] - y[j];
                const float r2 = dy * dy + dx * dx;
                const float alpha = float(std::asin(double(dy) / std::sqrt(double(r2))));
                const float F = float(miG * double(m[j]) / double(r2));
                fx = float(double(fx) - double(F) * std::cos(double(alpha)));
                fy = float(double(fy) - double(F) * std::sin(double(alpha)));
            }
            benchmark::DoNotOptimize(fx);
            benchmark::DoNotOptimize(fy);
        }
    }
    SetPairCounter(state, n);
}

BENCHMARK(BM_UpdateTime)->Arg(6)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExactKernel)->Arg(6)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Console output plus a closing table of step / kernel for each N.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
        {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0)
                continue;
            const std::string name = r.run_name.function_name;
            const long n = std::stol(r.run_name.args);
            times[name][n] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto& step = times["BM_UpdateTime"];
        const auto& kernel = times["BM_ExactKernel"];
        std::printf("\n%8s %16s %16s %8s\n", "N", "UpdateTime", "ExactKernel", "ratio");
        for (const auto& [n, t] : step)
        {
            const auto k = kernel.find(n);
            if (k != kernel.end())
                std::printf("%8ld %16.3f %16.3f %8.3f\n", n, t, k->second, t / k->second);
        }
    }

private:
    std::map<std::string, std::map<long, double>> times;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
