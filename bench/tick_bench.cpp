// Cost of one whole tick of the clock against the bare arithmetic of its
// step done one pair at a time.
//
// BM_Tick/N does what the clock does every 150 ms with N bodies and a full
// history of 1001 snapshots: one guarded step of 150 s, one Record and one
// paint of a 600 x 450 frame through the window's painting function.
// BM_RangeGuard/N is the guard's own share of a tick: the copy of the state
// before the step and the pass that checks the state after it.
// BM_ExactKernel/N is the bare per-pair arithmetic of one step on one core,
// with the C library's scalar functions.

#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "benchSupport.h"
#include "framePainter.h"
#include "rangeGuard.h"
#include "view2DWindow.h"

namespace
{
constexpr int kSnapshots = 1001;

void BM_Tick(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    view2DWindow* view = new view2DWindow(frame, wxID_ANY);
    univers u;
    view->SetUnivers(&u);
    for (int k = 0; k < kSnapshots; ++k)
    {
        u = benchsupport::OrbitingBodies(n, k);
        view->Record();
    }
    const wxSize size(600, 450);
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        RangeGuard guard;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(guard.Step(u, 150.0f));
            view->Record();
            PaintFrame(dc, size, &u, view->GetHistory(), view->GetSettings());
            benchmark::DoNotOptimize(dc);
        }
    }
    delete frame; // not inside an event handler: no need to defer
}

void BM_RangeGuard(benchmark::State& state)
{
    const univers u = benchsupport::OrbitingBodies(static_cast<int>(state.range(0)), 0);
    univers before;
    for (auto _ : state)
    {
        before = u;
        benchmark::DoNotOptimize(IsFinite(u));
        benchmark::ClobberMemory();
    }
}

void BM_ExactKernel(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    benchsupport::RunExactKernel(state, benchsupport::OrbitingBodies(n, kSnapshots - 1));
    benchsupport::SetPairCounter(state, n);
}

void TickSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(6)->Arg(100)->Arg(1000)->Arg(2000)->Arg(3000);
    benchsupport::FiveRuns(b);
}

BENCHMARK(BM_Tick)->Apply(TickSizes);
BENCHMARK(BM_ExactKernel)->Apply(TickSizes);
BENCHMARK(BM_RangeGuard)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
