#include "overlayPainter.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "scaleBar.h"
#include "velocityArrows.h"

namespace
{
// Faint enough to stay under everything else.
const wxColour kGridColour(226, 226, 234);
const wxColour kArrowColour(0, 110, 220);

// The columns and rows of the grid's lines inside m's area: world lines k *
// spacing m from the origin, placed as the pan puts them; none when the
// zoom gives no bar.
void GridLines(const PlaneMapping& m, units::Style style, std::vector<int>& columns,
               std::vector<int>& rows)
{
    ScaleBar bar;
    if (!ScaleBar::Choose(m.Zoom(), bar, style))
        return;
    const double z = m.Zoom();
    // The centre pixel, half the area in whole pixels (PlaneMapping).
    const int halfW = m.Width() / 2, halfH = m.Height() / 2;
    const double cx = halfW, cy = halfH;
    auto lines = [&](double pan, double centre, int extent, double sign, std::vector<int>& out) {
        // Pixel of line k: centre + sign * (k * spacing - pan) * zoom.
        const double first = std::ceil((pan - centre / z) / bar.metres) - 1.0;
        const double last = std::floor((pan + (extent - centre) / z) / bar.metres) + 1.0;
        for (double k = first; k <= last; k += 1.0)
        {
            const double p = std::round(centre + sign * (k * bar.metres - pan) * z);
            if (p >= 0.0 && p < extent)
                out.push_back(static_cast<int>(p));
        }
    };
    lines(m.PanX(), cx, m.Width(), 1.0, columns);
    lines(m.PanY(), cy, m.Height(), -1.0, rows);
}
} // namespace

void DrawGridPixels(unsigned char* rows, int stride, const PlaneMapping& m, units::Style style)
{
    using Format = wxNativePixelFormat;
    static_assert(Format::BitsPerPixel == 24, "three bytes per pixel expected");
    std::vector<int> columns, lines;
    GridLines(m, style, columns, lines);
    auto paint = [&](int x, int y) {
        unsigned char* p = rows + std::ptrdiff_t{y} * stride + std::ptrdiff_t{x} * 3;
        p[Format::RED] = kGridColour.Red();
        p[Format::GREEN] = kGridColour.Green();
        p[Format::BLUE] = kGridColour.Blue();
    };
    for (int y : lines)
        for (int x = 0; x < m.Width(); ++x)
            paint(x, y);
    for (int x : columns)
        for (int y = 0; y < m.Height(); ++y)
            paint(x, y);
}

void DrawGridLines(wxDC& dc, const PlaneMapping& m, units::Style style)
{
    std::vector<int> columns, lines;
    GridLines(m, style, columns, lines);
    dc.SetPen(wxPen(kGridColour, 1, wxPENSTYLE_SOLID));
    for (int y : lines)
        dc.DrawLine(0, y, m.Width(), y);
    for (int x : columns)
        dc.DrawLine(x, 0, x, m.Height());
}

void DrawVelocityArrows(wxDC& dc, const PlaneMapping& m, const univers& u,
                        const ViewSettings& settings)
{
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    const ViewOrigin origin = settings.Origin();
    if (settings.arrowScale <= 0.0 || !origin.Locate(u, state) || !m.OriginOf(u, origin, o))
        return;
    dc.SetPen(wxPen(kArrowColour, 1, wxPENSTYLE_SOLID));
    const double lo = -1.0, hiX = m.Width(), hiY = m.Height();
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        PlaneMapping::Segment s;
        if (!VelocityArrows::ArrowOf(m, o, state, u.GetSystem(i), settings.arrowScale, s))
            continue;
        const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
        const double length = std::hypot(dx, dy);
        const double tipX = s.x1, tipY = s.y1;
        if (length < 1.0 || !PlaneMapping::ClipSegment(s, lo, hiX, hiY))
            continue;
        dc.DrawLine(static_cast<int>(std::lround(s.x0)), static_cast<int>(std::lround(s.y0)),
                    static_cast<int>(std::lround(s.x1)), static_cast<int>(std::lround(s.y1)));
        if (s.x1 != tipX || s.y1 != tipY)
            continue; // the tip is outside the area: no head
        // The head, as a launch's: two strokes 8 px back and 4 px aside.
        const double ux = dx / length, uy = dy / length;
        const double head = std::min(8.0, length);
        const int tx = static_cast<int>(std::lround(tipX)),
                  ty = static_cast<int>(std::lround(tipY));
        for (int side : {-1, 1})
        {
            const double hx = tipX - head * ux + side * 0.5 * head * uy;
            const double hy = tipY - head * uy - side * 0.5 * head * ux;
            dc.DrawLine(tx, ty, static_cast<int>(std::lround(hx)),
                        static_cast<int>(std::lround(hy)));
        }
    }
}

void DrawScaleBar(wxDC& dc, const PlaneMapping& m, units::Style style)
{
    ScaleBar bar;
    if (!ScaleBar::Choose(m.Zoom(), bar, style))
        return;
    // 12 px in from the left edge and 16 px up from the bottom, with a tick
    // at each end and the label above.
    const int left = 12, y = m.Height() - 16;
    const int right = left + static_cast<int>(std::lround(bar.px));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(left, y, right, y); // the tick at right covers its last pixel
    dc.DrawLine(left, y - 4, left, y + 1);
    dc.DrawLine(right, y - 4, right, y + 1);
    const wxFont font(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = wxString::FromUTF8(bar.label);
    dc.DrawText(text, left, y - 6 - dc.GetTextExtent(text).GetHeight());
}
