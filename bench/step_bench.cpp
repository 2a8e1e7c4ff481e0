// Cost of one gravity step against the bare per-pair arithmetic done one
// pair at a time with the C library's functions.
//
// BM_UpdateTime runs univers::UpdateTime on N bodies; BM_ExactKernel runs a
// bare loop over the same ordered pairs on one core doing only the
// arithmetic that the step's rounding rules force (quotient, asin,
// narrowing, pull, cos, sin, accumulation) with the C library's scalar
// functions. The summary printed after the run gives step / kernel.
// BM_UpdateTimeOnPath/N/path/shared is the step on one instruction-set path,
// on one core or two. BM_Step/<integrator>/<path>/N is one step of each
// integrator (classic, leapfrog, pefrl, ias15) on the avx and the avx512
// path side by side, sharing the second core as the window does; IAS15's
// rows count the force evaluations it made per step.
// BM_Ias15Ring1000Tick is IAS15's tick of 150 s on examples/ring-1000.plm.
// BM_Energy/<path>/N measures a snapshot's energy on each of the four paths,
// its pair sum built for each. BM_PullsKernel/<path>/N is the Classic
// step's pair kernel alone, on one core.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "benchSupport.h"
#include "constants.h"
#include "gravityStep.h"
#include "integrator.h"
#include "kernels.h"
#include "mathPath.h"
#include "mergeTouching.h"
#include "pairPull.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "universeEnergy.h"

namespace
{
void BM_UpdateTime(benchmark::State& state)
{
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    for (auto _ : state)
    {
        u.UpdateTime(150.0f, &benchsupport::Worker());
        benchmark::ClobberMemory();
    }
    benchsupport::SetPairCounter(state, n);
}

// One step of N bodies on one instruction-set path (0 plain C, 1 SSE2,
// 2 AVX, 3 AVX-512), on one core (0) or shared with a second one (1): what
// each path and the second core gain. All of them give the same bits.
void BM_UpdateTimeOnPath(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto path = static_cast<MathPath>(state.range(1));
    if (!MathPathRuns(path))
    {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    PairWorker* const worker = state.range(2) != 0 ? &benchsupport::Worker() : nullptr;
    univers u = testsupport::RandomCloud(n, 42);
    for (auto _ : state)
    {
        u.UpdateTime(150.0f, worker, path);
        benchmark::ClobberMemory();
    }
    benchsupport::SetPairCounter(state, n);
}

// The paths BM_Step compares: the widest two, which the window takes on
// processors with AVX and with AVX-512F.
constexpr MathPath kStepPaths[] = {MathPath::Avx, MathPath::Avx512};

// True when the processor runs path; else the benchmark is skipped with an
// error.
bool TakePath(benchmark::State& state, MathPath path)
{
    if (MathPathRuns(path))
        return true;
    state.SkipWithError("the processor lacks this path");
    return false;
}

void BM_Step(benchmark::State& state, IntegratorKind kind, MathPath path)
{
    if (!TakePath(state, path))
        return;
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    Integrator integrator(kind);
    integrator.SetWorker(&benchsupport::Worker());
    integrator.SetMathPath(path);
    integrator.Step(u, 150.0f); // the double state is built before timing
    for (auto _ : state)
    {
        integrator.Step(u, 150.0f);
        benchmark::ClobberMemory();
    }
    benchsupport::SetPairCounter(state, n);
}

// IAS15 takes as many substeps per step as the cloud's encounters need, each
// worth one force evaluation at its start and seven per predictor-corrector
// pass: evals_per_step is their count per step of 150 s, averaged over the
// timed steps.
void BM_StepIas15(benchmark::State& state, MathPath path)
{
    if (!TakePath(state, path))
        return;
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    Integrator integrator(IntegratorKind::Ias15);
    integrator.SetWorker(&benchsupport::Worker());
    integrator.SetMathPath(path);
    integrator.Step(u, 150.0f); // the double state and the step size settle first
    const std::uint64_t before = integrator.GetForceEvaluations();
    for (auto _ : state)
    {
        integrator.Step(u, 150.0f);
        benchmark::ClobberMemory();
    }
    state.counters["evals_per_step"] =
        static_cast<double>(integrator.GetForceEvaluations() - before) /
        static_cast<double>(state.iterations());
}

// Registered by name: BM_Step/classic/avx/1000, BM_Step/pefrl/avx512/3000,
// ...; each row on both paths before the next, so that the two run close
// together in time on a shared machine.
const bool stepsRegistered = [] {
    const auto name = [](const char* integrator, MathPath path) {
        return std::string("BM_Step/") + integrator + "/" + MathPathName(path);
    };
    for (IntegratorKind kind :
         {IntegratorKind::Classic, IntegratorKind::Leapfrog, IntegratorKind::Pefrl})
        for (int n : {1000, 3000})
            for (MathPath path : kStepPaths)
                benchmark::RegisterBenchmark(name(IntegratorName(kind), path).c_str(), BM_Step,
                                             kind, path)
                    ->Arg(n)
                    ->Apply(benchsupport::FiveRuns);
    // Leapfrog at the size of the galaxy example, which opens with it.
    for (MathPath path : kStepPaths)
        benchmark::RegisterBenchmark(name("leapfrog", path).c_str(), BM_Step,
                                     IntegratorKind::Leapfrog, path)
            ->Arg(10000)
            ->Apply(benchsupport::FiveRuns);
    for (int n : {3, 100})
        for (MathPath path : kStepPaths)
            benchmark::RegisterBenchmark(name("ias15", path).c_str(), BM_StepIas15, path)
                ->Arg(n)
                ->Apply(benchsupport::FiveRuns);
    // The 1000-body cloud's close pairs hold IAS15's common step to a tenth of
    // a second or less: some 34,000 force evaluations, tens of seconds, per
    // step. One step per run, three runs, so that the whole set stays within
    // a few minutes per path.
    for (MathPath path : kStepPaths)
        benchmark::RegisterBenchmark(name("ias15", path).c_str(), BM_StepIas15, path)
            ->Arg(1000)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The Classic step's pair arithmetic alone: every body of a cloud of N
// against all N partners through the path's kernel, on one core. What a
// wider path can gain on the Classic step is bounded by what it gains here.
// BM_PullsSum is the same with the force sums added up as the step adds
// them, partner after partner, while the kernel works out the next pulls.
void BM_PullsKernel(benchmark::State& state, MathPath path, bool withSums)
{
    if (!TakePath(state, path))
        return;
    const int n = int(state.range(0));
    const univers u = testsupport::RandomCloud(n, 42);
    std::vector<float> xs, ys, ms;
    for (int j = 0; j < n; ++j)
    {
        xs.push_back(u.GetSystem(j).GetX());
        ys.push_back(u.GetSystem(j).GetY());
        ms.push_back(u.GetSystem(j).GetMass());
    }
    std::vector<double> pullX(xs.size()), pullY(xs.size());
    const PullsKernel kernel = KernelsOf(path).pulls;
    const PullsSumKernel sumKernel = KernelsOf(path).sums;
    for (auto _ : state)
        for (std::size_t i = 0; i < xs.size(); ++i)
        {
            const double miG = pelastrum::kGravitationalConstant * ms[i];
            if (withSums)
            {
                benchmark::DoNotOptimize(sumKernel(xs[i], ys[i], miG, xs.data(), ys.data(),
                                                   ms.data(), xs.size(), ForceSum{}, false,
                                                   nullptr));
                continue;
            }
            kernel(xs[i], ys[i], miG, xs.data(), ys.data(), ms.data(), xs.size(), pullX.data(),
                   pullY.data());
            benchmark::DoNotOptimize(pullX.data());
            benchmark::DoNotOptimize(pullY.data());
        }
    benchsupport::SetPairCounter(state, n);
}

const bool kernelsRegistered = [] {
    for (MathPath path : kStepPaths)
    {
        const std::string name = MathPathName(path);
        benchmark::RegisterBenchmark(("BM_PullsKernel/" + name).c_str(), BM_PullsKernel, path,
                                     false)
            ->Arg(3000)
            ->Apply(benchsupport::FiveRuns);
        benchmark::RegisterBenchmark(("BM_PullsSum/" + name).c_str(), BM_PullsKernel, path, true)
            ->Arg(3000)
            ->Apply(benchsupport::FiveRuns);
    }
    return true;
}();

// The energy of a cloud of N bodies, as every recorded snapshot measures it,
// sharing the second core as the window does.
void BM_Energy(benchmark::State& state, MathPath path)
{
    if (!TakePath(state, path))
        return;
    const univers u = testsupport::RandomCloud(int(state.range(0)), 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureEnergy(u.GetBodies(), &benchsupport::Worker(), path).total);
}

const bool energyRegistered = [] {
    for (MathPath path : {MathPath::Purec, MathPath::Sse2, MathPath::Avx, MathPath::Avx512})
        benchmark::RegisterBenchmark((std::string("BM_Energy/") + MathPathName(path)).c_str(),
                                     BM_Energy, path)
            ->Arg(2000)
            ->Arg(10000)
            ->Apply(benchsupport::FiveRuns);
    return true;
}();

// The clock's tick with IAS15 on the 1000-particle ring at its opening step
// of 150 s, continuing from the file's state: it must stay well inside the
// clock's period (constants.h, 150 ms).
void BM_Ias15Ring1000Tick(benchmark::State& state)
{
    univers u;
    if (!u.LoadUniverse(PELASTRUM_EXAMPLES_DIR "/ring-1000.plm").ok)
    {
        state.SkipWithError("examples/ring-1000.plm does not load");
        return;
    }
    Integrator integrator(IntegratorKind::Ias15);
    integrator.SetWorker(&benchsupport::Worker());
    for (auto _ : state)
    {
        integrator.Step(u, 150.0f);
        benchmark::ClobberMemory();
    }
    state.counters["substeps"] = static_cast<double>(integrator.GetSubstepsLastStep());
}
BENCHMARK(BM_Ias15Ring1000Tick)->Apply(benchsupport::FiveRuns);

// The touch check of Universe, Merge Bodies That Touch on a cloud where no
// two bodies touch: the cost it adds to every step.
void BM_MergeCheck(benchmark::State& state)
{
    const int n = int(state.range(0));
    univers u = testsupport::RandomCloud(n, 42);
    for (auto _ : state)
    {
        const MergeReport report = MergeTouching(u.GetBodies());
        benchmark::DoNotOptimize(report.merges.data());
    }
}
BENCHMARK(BM_MergeCheck)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_ExactKernel(benchmark::State& state)
{
    const int n = int(state.range(0));
    benchsupport::RunExactKernel(state, testsupport::RandomCloud(n, 42));
    benchsupport::SetPairCounter(state, n);
}

// Wall-clock time: the step shares its work with a second thread. Medians
// of five repetitions, as the summary and the README quote them.
void StepSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(6)->Arg(100)->Arg(1000)->Arg(2000)->Arg(3000);
    benchsupport::FiveRuns(b);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_UpdateTime)->Apply(StepSizes);
BENCHMARK(BM_ExactKernel)->Apply(StepSizes);
BENCHMARK(BM_UpdateTimeOnPath)
    ->ArgsProduct({{2000}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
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
