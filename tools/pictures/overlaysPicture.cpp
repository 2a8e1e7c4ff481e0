// pelastrum-overlays-picture: the user guide's picture of what the view can
// draw over the bodies. Opens a universe file in the main window as the
// program does, switches on View, Predicted Paths, Gravity Arrows, Labels
// and Measuring Tape, drags the tape's ends onto bodies FROM and TO with
// the mouse, waits for the paths and writes the window's client area into
// a PNG. Needs a display (run it under xvfb-run).
// Usage: pelastrum-overlays-picture UNIVERSE.plm OUTPUT.png [FROM TO]

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdio>

#include "Pelastrum.h"
#include "pictureApp.h"
#include "planeMapping.h"
#include "view2DWindow.h"

namespace
{
using picture::Command;
using picture::PumpUntil;

// Client pixel of body i in view as it is drawn now.
wxPoint PixelOf(view2DWindow& view, const univers& u, int i)
{
    const wxSize size = view.GetClientSize();
    const PlaneMapping m(size.x, size.y, view.GetZoom(), view.GetPan().x, view.GetPan().y);
    PlaneMapping::Origin o;
    double x = 0, y = 0;
    if (!m.OriginOf(u, view.GetSettings().Origin(), o) || !m.PixelOf(o, u.GetSystem(i), x, y))
        return wxPoint(size.x / 2, size.y / 2);
    return wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Drags the tape's end k from its handle to client pixel to, with the mouse.
void DragEnd(view2DWindow& view, const univers& u, int k, const wxPoint& to)
{
    const wxSize size = view.GetClientSize();
    const PlaneMapping m(size.x, size.y, view.GetZoom(), view.GetPan().x, view.GetPan().y);
    PlaneMapping::Segment s;
    if (!view.GetTape().PixelsOf(m, u, view.GetSettings().Origin(), s))
        return;
    const wxPoint from(static_cast<int>(std::lround(k == 0 ? s.x0 : s.x1)),
                       static_cast<int>(std::lround(k == 0 ? s.y0 : s.y1)));
    wxUIActionSimulator sim;
    sim.MouseMove(view.ClientToScreen(from));
    PumpUntil([] { return false; }, 60);
    sim.MouseDown();
    for (int step = 1; step <= 8; ++step)
    {
        sim.MouseMove(view.ClientToScreen(from + (to - from) * step / 8));
        PumpUntil([] { return false; }, 30);
    }
    sim.MouseUp();
    PumpUntil([] { return false; }, 60);
}

class OverlaysPicture : public PictureApp
{
    int Make() override
    {
        if (argc != 3 && argc != 5)
        {
            std::fputs("usage: pelastrum-overlays-picture UNIVERSE.plm OUTPUT.png [FROM TO]\n",
                       stderr);
            return 2;
        }
        long from = 0, to = 3;
        if (argc == 5)
        {
            argv[3].ToLong(&from);
            argv[4].ToLong(&to);
        }
        MyFrame* frame = ShowMainWindow(argv[1]);
        PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }, 2000);
        view2DWindow& view = *frame->GetView();
        // The switches are the view's own, not the menu's: the picture leaves
        // the configuration as it was.
        view.ShowGravityArrows(true);
        view.SetShowLabels(true);
        view.ShowPredictedPaths(true);
        view.ShowMeasuringTape(true);
        PumpUntil([] { return false; }, 200);
        const univers& u = frame->GetSession().GetUniverse();
        DragEnd(view, u, 0, PixelOf(view, u, static_cast<int>(from)));
        DragEnd(view, u, 1, PixelOf(view, u, static_cast<int>(to)));
        PumpUntil([&] { return view.GetSettings().predictedPaths != nullptr; }, 10000);
        PumpUntil([] { return false; }, 300);

        const int status = SaveClientArea(*frame, argv[2], "pelastrum-overlays-picture");
        frame->Destroy();
        return status;
    }
};
} // namespace

wxIMPLEMENT_APP(OverlaysPicture);
