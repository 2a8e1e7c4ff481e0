// Cost of one frame of the plane view and of recording a snapshot.
//
// BM_PaintFrame/N paints a 600 x 450 frame into a memory bitmap, as the view
// does into its paint buffer, with N bodies and a full history of 1001
// snapshots (N * 1001 trail dots); BM_PaintFrameOneCore/N the same with
// the trails drawn on one core. BM_PaintRing/N paints N massless bodies
// crowded into a ring that runs off the top and bottom edges, with no
// history: the cost of the bodies alone, each overlapping many others.
// BM_PaintRingOverDisc/N paints such a ring, its bodies in order round it,
// over a disc too large to stamp: the bodies over that disc, and those over
// them, are drawn one by one through the context. BM_Record/N records one
// snapshot of N bodies into a history that is already at its cap, so every
// call drops the oldest snapshot and appends the newest.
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
#include "constants.h"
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

// N bodies at the opening zoom, each a 3 px disc: body 0 at the centre,
// the others spread over a ring 230 to 240 px from it (past the top and
// bottom edges of a 450 px high frame). In golden-angle order neighbours in
// index order lie far apart. Running round, seven times round the ring,
// most bodies lie over the one before, and body 1 is a disc of 150 px
// radius on the ring's right side, too large to stamp, that the ring runs
// over.
univers DenseRing(int n, bool runningRound = false)
{
    univers u;
    u.AddSystem(systeme(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    const double metresPerPx = 1.0 / static_cast<double>(pelastrum::kOpeningZoom);
    if (runningRound)
    {
        systeme disc(static_cast<float>(235.0 * metresPerPx), 0.0f, 0.0f, 0.0f, 0.0f,
                     static_cast<float>(150.0 * metresPerPx));
        disc.SetRGB(200, 200, 200);
        u.AddSystem(disc);
    }
    constexpr double kTurn = 6.283185307179586; // rad
    for (int i = u.GetSystemNumber(); i < n; ++i)
    {
        const double radius = (230.0 + 10.0 * (i % 101) / 101.0) * metresPerPx;
        const double angle = runningRound ? 7.0 * kTurn * i / n : 0.61803398875 * i * kTurn;
        systeme b(static_cast<float>(radius * std::cos(angle)),
                  static_cast<float>(radius * std::sin(angle)), 0.0f, 0.0f, 0.0f, 0.0f);
        b.SetRGB(static_cast<unsigned char>(37 * i), static_cast<unsigned char>(91 * i),
                 static_cast<unsigned char>(53 * i));
        u.AddSystem(b);
    }
    return u;
}

void PaintRing(benchmark::State& state, const univers& u)
{
    const ViewSettings settings;
    const wxSize size(600, 450);
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC dc(bmp);
    for (auto _ : state)
    {
        PaintFrame(dc, size, &u, univArray(), settings, &benchsupport::Worker());
        benchmark::DoNotOptimize(dc);
    }
}

void BM_PaintRing(benchmark::State& state)
{
    PaintRing(state, DenseRing(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PaintRing)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::FiveRuns);

void BM_PaintRingOverDisc(benchmark::State& state)
{
    PaintRing(state, DenseRing(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_PaintRingOverDisc)->Arg(10000)->Arg(100000)->Apply(benchsupport::FiveRuns);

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
