// The start-up view with every new layer off and no pan is painted as it
// always was: each trail dot and body where the earlier arithmetic put it
// (the origin's pixel truncated in single precision, then each position
// scaled and truncated), which the start-up universe, centred on a body at
// the world's zero, leaves exact.

#include "gui/shellFixture.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>

#include "gui/framePaintSupport.h"

namespace
{
// The frame as the earlier painter placed it, drawn with the toolkit's own
// ellipses, without anti-aliasing: the dots of every snapshot around its
// own origin body, then the bodies of u.
wxImage AsBefore(const univers& u, const univArray& history, float zoom)
{
    using painttest::kH;
    using painttest::kW;
    wxBitmap bmp(kW, kH, 24);
    {
        wxMemoryDC dc(bmp);
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, kW, kH);
        // The centre pixel, half the area in whole pixels, as a float.
        const int halfW = kW / 2, halfH = kH / 2;
        const float cx = static_cast<float>(halfW), cy = static_cast<float>(halfH);
        auto originOf = [&](const univers& state, int& ox, int& oy) {
            const systeme o = state.GetSystem(0);
            ox = static_cast<int>(cx - o.GetX() * zoom);
            oy = static_cast<int>(o.GetY() * zoom + cy);
        };
        for (std::size_t s = 0; s < history.GetCount(); ++s)
        {
            int ox = 0, oy = 0;
            originOf(history[s], ox, oy);
            for (int i = 0; i < history[s].GetSystemNumber(); ++i)
            {
                const systeme b = history[s].GetSystem(i);
                const wxColour c(b.GetRed(), b.GetGreen(), b.GetBlue());
                dc.SetPen(wxPen(c, 1));
                dc.SetBrush(wxBrush(c));
                dc.DrawEllipse(ox + static_cast<int>(b.GetX() * zoom) - 2,
                               oy - static_cast<int>(b.GetY() * zoom) - 2, 4, 4);
            }
        }
        int ox = 0, oy = 0;
        originOf(u, ox, oy);
        dc.SetPen(wxPen(*wxBLACK, 1));
        for (int i = 0; i < u.GetSystemNumber(); ++i)
        {
            const systeme b = u.GetSystem(i);
            dc.SetBrush(wxBrush(wxColour(b.GetRed(), b.GetGreen(), b.GetBlue())));
            const int r = std::max(static_cast<int>(b.GetRadius() * zoom), 3);
            dc.DrawEllipse(ox + static_cast<int>(b.GetX() * zoom) - r,
                           oy - static_cast<int>(b.GetY() * zoom) - r, 2 * r, 2 * r);
        }
    }
    return bmp.ConvertToImage();
}
} // namespace

TEST_F(ShellTest, TheStartUpViewIsPaintedAsBefore)
{
    for (int k = 0; k < 40; ++k)
        Command(ID_TIME_STEP);
    ASSERT_EQ(View().GetHistory().GetCount(), 40u);
    for (const int zoom : {0, int{ID_ZOOM}, int{ID_UNZOOM}})
    {
        if (zoom != 0)
        {
            Command(zoom);
            Command(zoom);
        }
        SCOPED_TRACE(View().GetZoom());
        ViewSettings s = View().GetSettings();
        ASSERT_FALSE(s.pan.IsPanned());
        s.showInfo = false; // text is the toolkit's; its place is checked elsewhere
        const wxImage painted = painttest::Render(&Universe(), View().GetHistory(), s);
        EXPECT_EQ(painttest::DifferingPixels(
                      painted, AsBefore(Universe(), View().GetHistory(), View().GetZoom())),
                  0);
        EXPECT_GT(painttest::MarkedOutsideReadout(painted), 500) << "the frame is not empty";
    }
}
