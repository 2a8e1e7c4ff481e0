// Cost of one frame of the plane view and of recording a snapshot.
//
// BM_PaintFrame/N paints a 600 x 450 frame into a memory bitmap, as the view
// does into its paint buffer, with N bodies and a full history of 1001
// snapshots (N * 1001 trail dots). BM_Record/N records one snapshot of N
// bodies into a view whose history is already at its cap, so every call
// drops the oldest snapshot and appends the newest.
//
// Needs a display: run under xvfb-run -a.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "framePainter.h"
#include "support/modelSupport.h"
#include "univArray.h"
#include "view2DWindow.h"

namespace
{
constexpr int kSnapshots = 1001;

// A universe of n bodies on circular orbits around body 0 at the centre,
// within the 600 x 450 view at the default zoom, moved to step k of the
// orbit: every trail dot lands in the frame, the expensive case.
univers OrbitingBodies(int n, int k)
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

void BM_PaintFrame(benchmark::State& state)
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
        PaintFrame(dc, size, &now, history, settings);
        benchmark::DoNotOptimize(dc);
    }
    state.counters["dots"] = static_cast<double>(n) * kSnapshots;
}
BENCHMARK(BM_PaintFrame)
    ->Arg(6)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_Record(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    view2DWindow* view = new view2DWindow(frame, wxID_ANY);
    univers u = testsupport::RandomCloud(n, 42);
    view->SetUnivers(&u);
    for (int k = 0; k < kSnapshots + 1; ++k) // fill to the cap
        view->Record();
    for (auto _ : state)
        view->Record();
    state.counters["snapshots"] = static_cast<double>(view->GetHistory().GetCount());
    delete frame; // not inside an event handler: no need to defer
}
BENCHMARK(BM_Record)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot open a display: run under xvfb-run -a\n");
        return 1;
    }
    wxGetApp().CallOnInit();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
