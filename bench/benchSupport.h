#ifndef PELASTRUM_BENCH_BENCHSUPPORT_H
#define PELASTRUM_BENCH_BENCHSUPPORT_H

// Shared by the benchmarks: test universes, the scalar baseline kernel of the
// gravity step, and a reporter that prints the ratio of two benchmark
// families.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "constants.h"
#include "pairWorker.h"
#include "univers.h"

namespace benchsupport
{
/// The second core the benchmarks lend their steps, sums and paints, as the
/// programs lend theirs: one for the whole run.
inline PairWorker& Worker()
{
    static PairWorker worker;
    return worker;
}

/// Reports b as the median, mean and spread of five repetitions timed by the
/// wall clock (a step shares its work with a second thread), in ms: the
/// figures docs/performance.md quotes. For Benchmark::Apply.
inline void FiveRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

/// n bodies on circles around body 0 at the centre, within a 600 x 450 view
/// at the default zoom, at step k of their orbits: every trail dot lands in
/// the frame, the expensive case for painting.
inline univers OrbitingBodies(int n, int k)
{
    univers u;
    systeme centre(0.0f, 0.0f, 0.0f, 0.0f, 5.98e24f, 6378000.0f);
    centre.SetRGB(0, 0, 255);
    u.AddSystem(centre);
    for (int i = 1; i < n; ++i)
    {
        const double radius = 1e7 + 9e7 * (i % 97) / 97.0;          // m: 20 to 200 px
        const double phase = 0.61803398875 * i * 6.283185307179586; // rad
        const double angle = phase + 0.002 * k * (1.0 + (i % 7));   // rad
        systeme b(static_cast<float>(radius * std::cos(angle)),
                  static_cast<float>(radius * std::sin(angle)), 0.0f, 0.0f, 1e20f, 20.0f);
        b.SetRGB(static_cast<unsigned char>(37 * i), static_cast<unsigned char>(91 * i),
                 static_cast<unsigned char>(53 * i));
        u.AddSystem(b);
    }
    u.SetAbsoluteTime(150.0f * static_cast<float>(k));
    return u;
}

/// One pass over all ordered pairs (i, j != i) doing only the arithmetic
/// that the step's rounding rules force: quotient, asin, narrowing, pull,
/// cos, sin and the accumulation, one pair at a time on one core with the C
/// library's scalar functions. The floor of a step built that way, and the
/// baseline that the step's vector paths and second core are measured
/// against.
inline void ExactKernel(const std::vector<float>& x, const std::vector<float>& y,
                        const std::vector<float>& m)
{
    constexpr double kG = pelastrum::kGravitationalConstant;
    const int n = static_cast<int>(x.size());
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

/// Runs ExactKernel over the bodies of u for as long as the state asks.
inline void RunExactKernel(benchmark::State& state, const univers& u)
{
    std::vector<float> x, y, m;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        x.push_back(u.GetSystem(i).GetX());
        y.push_back(u.GetSystem(i).GetY());
        m.push_back(u.GetSystem(i).GetMass());
    }
    for (auto _ : state)
        ExactKernel(x, y, m);
}

/// Iteration time divided by the number of ordered pairs of n bodies, in ns.
inline void SetPairCounter(benchmark::State& state, int n)
{
    const double pairs = double(n) * double(n - 1);
    // An inverted rate is seconds per pair, printed with its SI prefix (35n s).
    state.counters["per_pair"] = benchmark::Counter(
        pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Console output plus, at the end, a table of numerator / denominator for
/// each argument N (median when repetitions are aggregated, else the run),
/// one table per pair of benchmark families.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    /// (numerator, denominator) pairs of benchmark function names.
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    RatioReporter(std::string numerator, std::string denominator)
        : pairs{{std::move(numerator), std::move(denominator)}}
    {
    }
    explicit RatioReporter(Pairs ratios) : pairs(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
        {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Only benchmarks with an argument N take part in the table.
            if (r.run_name.args.empty())
                continue;
            if ((r.run_type == Run::RT_Iteration && r.iterations > 0) || median)
            {
                const long n = std::stol(r.run_name.args);
                times[r.run_name.function_name][n] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [num, den] : pairs)
        {
            const auto& a = times[num];
            const auto& b = times[den];
            if (a.empty() || b.empty())
                continue; // a filter left one of them out
            std::printf("\n%8s %18s %18s %8s\n", "N", num.c_str(), den.c_str(), "ratio");
            for (const auto& [n, t] : a)
            {
                const auto k = b.find(n);
                if (k != b.end())
                    std::printf("%8ld %18.3f %18.3f %8.3f\n", n, t, k->second, t / k->second);
            }
        }
    }

private:
    Pairs pairs;
    std::map<std::string, std::map<long, double>> times;
};
} // namespace benchsupport

#endif // PELASTRUM_BENCH_BENCHSUPPORT_H
