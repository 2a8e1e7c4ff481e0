// Soak run of the clock's work: many ticks (step + record into the view's
// history, and every 100th tick a frame painted into a memory bitmap), as
// the main window does while time runs, only without waiting for the timer.
//
//   1. the start-up universe (6 bodies), 1,000,000 ticks;
//   2. a cloud of 1000 bodies, 10,000 ticks.
//
// For each it reports the run time, the resident memory when the history
// first became full (1001 snapshots), the largest resident memory seen after
// that and at the end, and every body value that became NaN or infinite.
// Once the history is full every tick drops one snapshot and adds one, so
// memory must stay flat from there on: the program fails (exit status 1) if
// it grows by more than 1 MiB after the history filled, or if any value
// became non-finite.
//
// Needs a display for the memory bitmap: run under xvfb-run -a (make soak).
// Optional arguments: the tick counts of the two runs, e.g. `soak 20000 2000`.

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "constants.h"
#include "framePainter.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"
#include "univers.h"
#include "view2DWindow.h"

namespace
{
class SoakApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

constexpr float kTimeStep = pelastrum::kDefaultTimeStep; // s per tick
constexpr int kPaintEvery = 100;                         // ticks between painted frames
constexpr std::size_t kFullHistory = pelastrum::kHistoryCap;
constexpr long kAllowedGrowthKiB = 1024; // after the history is full

// A field of /proc/self/status in KiB (VmRSS: resident now, VmHWM: peak).
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Number of non-finite values among the bodies' positions, velocities,
// old velocities, masses and radii.
int NonFinite(const univers& u)
{
    int bad = 0;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        const float values[] = {b.GetX(),   b.GetY(),   b.GetVx(),   b.GetVy(),
                                b.GetOVx(), b.GetOVy(), b.GetMass(), b.GetRadius()};
        for (float v : values)
            bad += std::isfinite(v) ? 0 : 1;
    }
    return bad;
}

struct Result
{
    double seconds = 0;
    long rssFullKiB = -1;    // resident when the history first became full
    long rssMaxAfterKiB = 0; // largest resident sample after that
    long rssEndKiB = 0;
    long peakKiB = 0;   // the process's peak so far (VmHWM)
    long nonFinite = 0; // values found non-finite, summed over the ticks checked
    long firstBadTick = -1;
};

// Runs ticks ticks of universe through a view (its history) and a painter.
Result Soak(const char* name, const univers& universe, long ticks, wxWindow* parent)
{
    Session session(universe);
    session.GetClock().SetTimeStep(kTimeStep);
    view2DWindow* view = new view2DWindow(parent, wxID_ANY, session); // child of parent
    const wxSize size(600, 450);
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    // Memory is sampled about 200 times a run; reading /proc costs little.
    const long sampleEvery = std::max(1L, ticks / 200);

    Result r;
    const auto start = std::chrono::steady_clock::now();
    for (long t = 1; t <= ticks; ++t)
    {
        session.GetClock().Tick();
        const univers& now = session.GetUniverse();
        if (t % kPaintEvery == 0)
            PaintFrame(dc, size, &now, view->GetHistory(), view->GetSettings());

        const int bad = NonFinite(now);
        if (bad > 0)
        {
            if (r.firstBadTick < 0)
                r.firstBadTick = t;
            r.nonFinite += bad;
        }
        if (r.rssFullKiB < 0 && view->GetHistory().GetCount() == kFullHistory)
            r.rssFullKiB = StatusKiB("VmRSS");
        else if (r.rssFullKiB >= 0 && t % sampleEvery == 0)
            r.rssMaxAfterKiB = std::max(r.rssMaxAfterKiB, StatusKiB("VmRSS"));
        if (t % (ticks / 10 > 0 ? ticks / 10 : 1) == 0)
            std::fprintf(stderr, "  %s: %ld of %ld ticks\n", name, t, ticks);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.rssEndKiB = StatusKiB("VmRSS");
    r.rssMaxAfterKiB = std::max(r.rssMaxAfterKiB, r.rssEndKiB);
    r.peakKiB = StatusKiB("VmHWM");
    view->Destroy();
    return r;
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(SoakApp);

int main(int argc, char** argv)
{
    const long smallTicks = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const long largeTicks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "soak: cannot open a display: run under xvfb-run -a\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    int status = 0;
    {
        // The view is a child window; its parent is never shown.
        wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "soak");

        univers start;
        AddStartingBodies(start);
        struct Run
        {
            const char* name;
            univers universe;
            long ticks;
        };
        const Run runs[] = {
            {"start-up universe (6 bodies)", start, smallTicks},
            {"1000-body cloud", testsupport::RandomCloud(1000, 11, 2e8f), largeTicks},
        };
        std::printf("%-30s %9s %9s %12s %14s %11s %11s %10s\n", "universe", "ticks", "time s",
                    "RSS full MiB", "max after MiB", "end MiB", "peak MiB", "non-finite");
        for (const Run& run : runs)
        {
            const Result r = Soak(run.name, run.universe, run.ticks, parent);
            // A run too short to fill the history has no "full" figures.
            const bool filled = r.rssFullKiB >= 0;
            const auto MiB = [](long kib) { return static_cast<double>(kib) / 1024.0; };
            std::printf("%-30s %9ld %9.1f %12.1f %14.1f %11.1f %11.1f %10ld\n", run.name, run.ticks,
                        r.seconds, filled ? MiB(r.rssFullKiB) : NAN,
                        filled ? MiB(r.rssMaxAfterKiB) : NAN, MiB(r.rssEndKiB), MiB(r.peakKiB),
                        r.nonFinite);
            if (filled && r.rssMaxAfterKiB - r.rssFullKiB > kAllowedGrowthKiB)
            {
                std::printf("  memory grew by %.1f MiB after the history was full\n",
                            MiB(r.rssMaxAfterKiB - r.rssFullKiB));
                status = 1;
            }
            if (r.nonFinite > 0)
            {
                std::printf("  non-finite values from tick %ld on\n", r.firstBadTick);
                status = 1;
            }
        }
        parent->Destroy();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
