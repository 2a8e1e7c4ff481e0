// Cost of one whole tick of the clock against the bare arithmetic of its
// step done one pair at a time.
//
// BM_Tick/N does what the clock does every 150 ms with N bodies and a full
// history of 1001 snapshots: one guarded step of 150 s, one Record and one
// paint of a 600 x 450 frame through the window's painting function, with
// the trail dots the view keeps from frame to frame.
// BM_TickLeapfrog/N is the same tick stepped by Leapfrog: the integrator
// the 10,000-body galaxy opens with. BM_TickRedrawn/N and
// BM_TickLeapfrogRedrawn/N paint every trail dot of the history each tick
// instead, as the view did before it kept its dots: the baseline of the two.
// BM_TickWithGraphs/N is the same tick with the Graphs window open: its
// points brought in step with the history (what the tick itself does) and
// its three plots painted into a 640 x 690 bitmap (what the event loop does
// once per tick after the window's Refresh).
// BM_TickWithInspector/N is the same tick with the inspector's panel open
// beside the view, a body selected: the panel follows the announcement, and
// reads its values on screen again (the visible rows, the selected body's
// orbit) at most four times a second, as in the window.
// BM_OpenInspector/N is opening the panel on N bodies: its table, a virtual
// list, reads no row until it is drawn.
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
#include "graphsWindow.h"
#include "inspectorPanel.h"
#include "rangeGuard.h"
#include "trailLayer.h"
#include "view2DWindow.h"

namespace
{
constexpr int kSnapshots = 1001;

// What is open beside the view during the ticks.
enum class Beside
{
    Nothing,
    Graphs,
    Inspector
};

// How a tick's frame gets its trail dots: from the view's kept layer (only
// the new state's dots are drawn), or all of them drawn again.
enum class Trails
{
    Kept,
    Redrawn
};

// A tick of N bodies with a full history, stepped by kind, and with the
// Graphs window or the inspector open as beside says.
void RunTicks(benchmark::State& state, Beside beside, IntegratorKind kind = IntegratorKind::Classic,
              Trails trails = Trails::Kept)
{
    const bool withGraphs = beside == Beside::Graphs;
    const int n = static_cast<int>(state.range(0));
    Session session;
    session.GetClock().SetWorker(&benchsupport::Worker());
    session.Apply(Change::Load(benchsupport::OrbitingBodies(n, kSnapshots - 1)));
    session.Apply(Change::Integrator(kind));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    view2DWindow* view = new view2DWindow(frame, wxID_ANY, session);
    for (int k = 0; k < kSnapshots; ++k)
        session.RecordNow(benchsupport::OrbitingBodies(n, k));
    graphsWindow* graphs = withGraphs ? new graphsWindow(frame, session) : nullptr;
    if (beside == Beside::Inspector)
    {
        auto* inspector = new InspectorPanel(frame, session, *view); // a child of frame
        inspector->SelectBody(n / 2);
        // The clock runs: the panel reads its values at the window's pace.
        session.GetClock().Run();
    }
    const wxSize size(600, 450);
    const wxSize graphsSize(640, 690); // the plots' area as the window opens
    wxBitmap bmp(size.x, size.y, 24);
    wxBitmap graphsBmp(graphsSize.x, graphsSize.y, 24);
    TrailLayer* const layer = trails == Trails::Kept ? &view->GetTrailLayer() : nullptr;
    {
        wxMemoryDC dc(bmp);
        wxMemoryDC graphsDc(graphsBmp);
        // The window painted the history once before the clock runs; each
        // tick then draws only the new state's trail dots.
        PaintFrame(dc, size, &session.GetUniverse(), view->GetHistory(), view->GetSettings(),
                   &benchsupport::Worker(), layer);
        for (auto _ : state)
        {
            // The session's tick: the step, the record, the announcement
            // (the Graphs window follows it); then the paint.
            benchmark::DoNotOptimize(session.GetClock().Tick());
            PaintFrame(dc, size, &session.GetUniverse(), view->GetHistory(), view->GetSettings(),
                       &benchsupport::Worker(), layer);
            benchmark::DoNotOptimize(dc);
            if (graphs)
            {
                graphs->PaintPlots(graphsDc, graphsSize);
                benchmark::DoNotOptimize(graphsDc);
            }
        }
    }
    delete frame; // and the Graphs window with it; not inside an event handler
}

void BM_Tick(benchmark::State& state)
{
    RunTicks(state, Beside::Nothing);
}

void BM_TickLeapfrog(benchmark::State& state)
{
    RunTicks(state, Beside::Nothing, IntegratorKind::Leapfrog);
}

void BM_TickRedrawn(benchmark::State& state)
{
    RunTicks(state, Beside::Nothing, IntegratorKind::Classic, Trails::Redrawn);
}

void BM_TickLeapfrogRedrawn(benchmark::State& state)
{
    RunTicks(state, Beside::Nothing, IntegratorKind::Leapfrog, Trails::Redrawn);
}

void BM_TickWithGraphs(benchmark::State& state)
{
    RunTicks(state, Beside::Graphs);
}

void BM_TickWithInspector(benchmark::State& state)
{
    RunTicks(state, Beside::Inspector);
}

void BM_OpenInspector(benchmark::State& state)
{
    Session session;
    session.Apply(Change::Load(benchsupport::OrbitingBodies(static_cast<int>(state.range(0)), 0)));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    view2DWindow* view = new view2DWindow(frame, wxID_ANY, session);
    for (auto _ : state)
    {
        InspectorPanel* panel = new InspectorPanel(frame, session, *view);
        benchmark::DoNotOptimize(panel->GetRows().GetCount());
        delete panel;
    }
    delete frame;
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
    b->Arg(6)->Arg(100)->Arg(1000)->Arg(2000)->Arg(3000)->Arg(4000);
    benchsupport::FiveRuns(b);
}

BENCHMARK(BM_Tick)->Apply(TickSizes);
BENCHMARK(BM_TickRedrawn)->Arg(1000)->Arg(3000)->Arg(4000)->Apply(benchsupport::FiveRuns);
// Its history of 10,000 bodies takes half a minute to set up (each state's
// energy is measured): three runs.
void LeapfrogSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(3000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}
BENCHMARK(BM_TickLeapfrog)->Apply(LeapfrogSizes);
BENCHMARK(BM_TickLeapfrogRedrawn)->Apply(LeapfrogSizes);
BENCHMARK(BM_TickWithGraphs)
    ->Arg(6)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_TickWithInspector)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(BM_OpenInspector)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExactKernel)->Apply(TickSizes);
BENCHMARK(BM_RangeGuard)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
