// How soon the window answers while the clock runs a heavy universe.
//
// BM_EventLatency/N: the main window runs N bodies with Classic and a full
// history of trails (every tick steps, records and paints 1001 x N trail
// dots); at a random moment of the clock's cycle an event is posted to the
// window, and the time until its handler runs is one sample. The reported
// time is the mean of 50 samples; the counters give their median and the
// worst. PELASTRUM_THREADS=1 gives the same figures with the step on the
// window's own thread, for comparison.

#include <benchmark/benchmark.h>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "Pelastrum.h"
#include "benchSupport.h"

namespace
{
void BM_EventLatency(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MyFrame* frame = new MyFrame("Pelastrum", wxPoint(50, 50), wxSize(610, 460));
    frame->Show(true);
    Session& session = frame->GetSession();
    session.Apply(Change::Load(benchsupport::OrbitingBodies(n, 0)));
    for (int k = 0; k < 1001; ++k)
        session.RecordNow(benchsupport::OrbitingBodies(n, k));

    wxGUIEventLoop loop;
    // Lets the window live (ticks, steps, paints) for ms milliseconds.
    auto runFor = [&loop](int ms) {
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timer.StartOnce(ms);
        loop.Run();
    };
    session.GetClock().Run();
    runFor(1000); // the clock in its stride

    using Clock = std::chrono::steady_clock;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pause(5, 150); // within one period of the clock
    std::vector<double> samples;
    for (auto _ : state)
    {
        runFor(pause(rng));
        const Clock::time_point posted = Clock::now();
        double seconds = 0;
        frame->CallAfter([&] {
            seconds = std::chrono::duration<double>(Clock::now() - posted).count();
            loop.Exit();
        });
        loop.Run();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    session.GetClock().Pause();
    frame->Destroy();
    runFor(50); // the window goes

    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
    {
        state.counters["median_ms"] = samples[samples.size() / 2];
        state.counters["worst_ms"] = samples.back();
    }
}
} // namespace

BENCHMARK(BM_EventLatency)
    ->Arg(3000)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
