// Cost of one frame of the plane view and of recording a snapshot.
//
// BM_PaintFrame/N paints a 600 x 450 frame into a memory bitmap, as the view
// does into its paint buffer, with N bodies and a full history of 1001
// snapshots (N * 1001 trail dots); BM_PaintFrameOneCore/N the same with
// the trails drawn on one core. BM_Record/N records one snapshot of N
// bodies into a history that is already at its cap, so every call
// drops the oldest snapshot and appends the newest.
//
// Part of gui_bench, which needs a display: run under xvfb-run -a.

#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "benchSupport.h"
#include "framePainter.h"
#include "history.h"
#include "pairWorker.h"
#include "support/modelSupport.h"
#include "univArray.h"

namespace
{
constexpr int kSnapshots = 1001;

using benchsupport::OrbitingBodies;

void PaintFrames(benchmark::State& state, PairWorker* worker)
{
    const int n = static_cast<int>(state.range(0));
    univArray history;
    for (int k = 0; k < kSnapshots; ++k)
        history.Add(OrbitingBodies(n, k));
    const univers now = OrbitingBodies(n, kSnapshots - 1);
    const ViewSettings settings;
    const wxSize size(600, 450);
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    for (auto _ : state)
    {
        PaintFrame(dc, size, &now, history, settings, worker);
        benchmark::DoNotOptimize(dc);
    }
    state.counters["dots"] = static_cast<double>(n) * kSnapshots;
}

void BM_PaintFrame(benchmark::State& state)
{
    PaintFrames(state, &benchsupport::Worker());
}
BENCHMARK(BM_PaintFrame)
    ->Arg(6)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(3000)
    ->Arg(10000)
    ->Apply(benchsupport::FiveRuns);

// The same frame with the trails drawn on one core: the figure for a
// machine without a second one, or while a launch preview holds it.
void BM_PaintFrameOneCore(benchmark::State& state)
{
    PaintFrames(state, nullptr);
}
BENCHMARK(BM_PaintFrameOneCore)->Arg(1000)->Arg(3000)->Apply(benchsupport::FiveRuns);

void BM_Record(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const univers u = testsupport::RandomCloud(n, 42);
    History history;
    const UniverseEnergy baseline = MeasureEnergy(u.GetBodies(), &benchsupport::Worker());
    for (int k = 0; k < kSnapshots + 1; ++k) // fill to the cap
        history.Record(u, baseline, &benchsupport::Worker());
    for (auto _ : state)
        history.Record(u, baseline, &benchsupport::Worker());
    state.counters["snapshots"] = static_cast<double>(history.GetCount());
}
BENCHMARK(BM_Record)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
