// pelastrum-integrator-picture: draws the start-up universe after 20,000
// steps of 150 s, once stepped by Classic and once by PEFRL, side by side
// with their trails, into one PNG. Needs a display (run it under xvfb-run).
// Usage: pelastrum-integrator-picture OUTPUT.png

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdio>

#include "constants.h"
#include "framePainter.h"
#include "integrator.h"
#include "pictureApp.h"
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

class IntegratorPicture : public PictureApp
{
    int Make() override
    {
        if (argc != 2)
        {
            std::fputs("usage: pelastrum-integrator-picture OUTPUT.png\n", stderr);
            return 2;
        }
        wxBitmap both(kPanel.x * 2 + 4, kPanel.y, 24);
        {
            wxMemoryDC dc(both);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.DrawBitmap(Panel(IntegratorKind::Classic, "Classic, 20,000 steps"), 0, 0);
            dc.DrawBitmap(Panel(IntegratorKind::Pefrl, "PEFRL, 20,000 steps"), kPanel.x + 4, 0);
        }
        return SavePng(both.ConvertToImage(), argv[1], "pelastrum-integrator-picture");
    }
};
} // namespace

wxIMPLEMENT_APP(IntegratorPicture);
