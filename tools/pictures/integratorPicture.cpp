// pelastrum-integrator-picture: draws the start-up universe after 20,000
// steps of 150 s, once stepped by Classic and once by PEFRL, side by side
// with their trails, into one PNG. Needs a display (run it under xvfb-run).
// Usage: pelastrum-integrator-picture OUTPUT.png

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>

#include "constants.h"
#include "framePainter.h"
#include "integrator.h"
#include "startingUniverse.h"
#include "univArray.h"

namespace
{
constexpr int kSteps = 20000;
const wxSize kPanel(600, 450); // px, the view's opening size

// The start-up universe after kSteps steps of kind, painted as the view
// would show it with its last kHistoryCap snapshots as trails.
wxBitmap Panel(IntegratorKind kind, const wxString& caption)
{
    univers u;
    AddStartingBodies(u);
    Integrator integrator(kind);
    univArray history;
    for (int step = 1; step <= kSteps; ++step)
    {
        integrator.Step(u, pelastrum::kDefaultTimeStep);
        if (step > kSteps - static_cast<int>(pelastrum::kHistoryCap))
            history.Add(u);
    }
    wxBitmap bitmap(kPanel, 24);
    wxMemoryDC dc(bitmap);
    PaintFrame(dc, kPanel, &u, history, ViewSettings());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(caption, 8, 6);
    return bitmap;
}

class PictureApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc != 2)
        {
            std::fputs("usage: pelastrum-integrator-picture OUTPUT.png\n", stderr);
            exitStatus = 2;
            return true;
        }
        wxImage::AddHandler(new wxPNGHandler);
        wxBitmap both(kPanel.x * 2 + 4, kPanel.y, 24);
        {
            wxMemoryDC dc(both);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.DrawBitmap(Panel(IntegratorKind::Classic, "Classic, 20,000 steps"), 0, 0);
            dc.DrawBitmap(Panel(IntegratorKind::Pefrl, "PEFRL, 20,000 steps"), kPanel.x + 4, 0);
        }
        if (!both.ConvertToImage().SaveFile(argv[1], wxBITMAP_TYPE_PNG))
        {
            std::fprintf(stderr, "pelastrum-integrator-picture: cannot write %s\n",
                         static_cast<const char*>(argv[1].utf8_str()));
            exitStatus = 1;
        }
        return true;
    }

    // Everything was done in OnInit: no event loop, just the outcome.
    int OnRun() override { return exitStatus; }

private:
    int exitStatus = 0;
};
} // namespace

wxIMPLEMENT_APP(PictureApp);
