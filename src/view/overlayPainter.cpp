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
#include <utility>
#include <vector>

#include "gravityArrows.h"
#include "scaleBar.h"
#include "velocityArrows.h"

namespace
{
// Faint enough to stay under everything else.
const wxColour kGridColour(226, 226, 234);
const wxColour kArrowColour(0, 110, 220);
// Apart from the velocity arrows' blue and the bodies' usual colours.
const wxColour kGravityColour(230, 90, 0);
const wxColour kTapeColour(150, 0, 150);
// Half the side of a tape handle's square, px.
constexpr int kTapeHandleHalf = 3;

// Segment s (body centre to tip, unrounded px) as a line clipped to the area
// with one pixel of margin, with a head of two strokes 8 px back and 4 px
// aside when its tip is inside: as a launch's. Nothing under a pixel long.
void DrawArrow(wxDC& dc, const PlaneMapping& m, PlaneMapping::Segment s)
{
    const double lo = -1.0, hiX = m.Width(), hiY = m.Height();
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double length = std::hypot(dx, dy);
    const double tipX = s.x1, tipY = s.y1;
    if (length < 1.0 || !PlaneMapping::ClipSegment(s, lo, hiX, hiY))
        return;
    dc.DrawLine(static_cast<int>(std::lround(s.x0)), static_cast<int>(std::lround(s.y0)),
                static_cast<int>(std::lround(s.x1)), static_cast<int>(std::lround(s.y1)));
    if (s.x1 != tipX || s.y1 != tipY)
        return; // the tip is outside the area: no head
    const double ux = dx / length, uy = dy / length;
    const double head = std::min(8.0, length);
    const int tx = static_cast<int>(std::lround(tipX)), ty = static_cast<int>(std::lround(tipY));
    for (int side : {-1, 1})
    {
        const double hx = tipX - head * ux + side * 0.5 * head * uy;
        const double hy = tipY - head * uy - side * 0.5 * head * ux;
        dc.DrawLine(tx, ty, static_cast<int>(std::lround(hx)), static_cast<int>(std::lround(hy)));
    }
}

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
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        PlaneMapping::Segment s;
        if (VelocityArrows::ArrowOf(m, o, state, u.GetSystem(i), settings.arrowScale, s))
            DrawArrow(dc, m, s);
    }
    // The arrow being dragged says the speed it sets, beside its head.
    const int dragged = settings.draggedArrow;
    PlaneMapping::Segment s;
    if (dragged < 0 || dragged >= u.GetSystemNumber() ||
        !VelocityArrows::ArrowOf(m, o, state, u.GetSystem(dragged), settings.arrowScale, s) ||
        !std::isfinite(s.x1) || !std::isfinite(s.y1) || std::fabs(s.x1) > 1e6 ||
        std::fabs(s.y1) > 1e6)
        return;
    const systeme b = u.GetSystem(dragged);
    const double speed = std::hypot(static_cast<double>(b.GetVx()) - state.vx,
                                    static_cast<double>(b.GetVy()) - state.vy);
    dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(kArrowColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(units::Format(speed, units::Dimension::Speed, settings.units),
                static_cast<int>(std::lround(s.x1)) + 6,
                static_cast<int>(std::lround(s.y1)) - 6 - dc.GetCharHeight());
}

void DrawGravityArrows(wxDC& dc, const PlaneMapping& m, const univers& u,
                       const ViewSettings& settings)
{
    // The pulls the view worked out for this state; worked out here for a
    // frame drawn without them (a picture of a universe of its own).
    const bool given = settings.gravityPulls && settings.gravityPulls->size() ==
                                                    static_cast<std::size_t>(u.GetSystemNumber());
    const std::vector<GravityPull> own =
        given ? std::vector<GravityPull>() : GravityArrows::PullsOf(u);
    std::vector<GravityArrows::Arrow> arrows;
    if (!GravityArrows::ArrowsOf(m, u, settings.Origin(), given ? *settings.gravityPulls : own,
                                 arrows))
        return;
    dc.SetPen(wxPen(kGravityColour, 1, wxPENSTYLE_SOLID));
    for (const GravityArrows::Arrow& a : arrows)
        DrawArrow(dc, m, a.s);
}

void DrawMeasuringTape(wxDC& dc, const PlaneMapping& m, const univers& u,
                       const ViewSettings& settings)
{
    const ViewOrigin origin = settings.Origin();
    PlaneMapping::Segment s;
    if (!settings.tape.PixelsOf(m, u, origin, s))
        return;
    // Far ends are drawn as far as the area goes; the toolkit takes ints.
    PlaneMapping::Segment line = s;
    const double lo = -1.0, hiX = m.Width(), hiY = m.Height();
    const bool inside = PlaneMapping::ClipSegment(line, lo, hiX, hiY);
    dc.SetPen(wxPen(kTapeColour, 1, wxPENSTYLE_SOLID));
    if (inside)
        dc.DrawLine(static_cast<int>(std::lround(line.x0)), static_cast<int>(std::lround(line.y0)),
                    static_cast<int>(std::lround(line.x1)), static_cast<int>(std::lround(line.y1)));
    dc.SetBrush(wxBrush(kTapeColour));
    for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
    {
        if (x < -kTapeHandleHalf || y < -kTapeHandleHalf || x > m.Width() + kTapeHandleHalf ||
            y > m.Height() + kTapeHandleHalf)
            continue;
        const int side = 2 * kTapeHandleHalf + 1;
        dc.DrawRectangle(static_cast<int>(std::lround(x)) - kTapeHandleHalf,
                         static_cast<int>(std::lround(y)) - kTapeHandleHalf, side, side);
    }
    dc.SetBrush(wxNullBrush);
    if (!inside)
        return;
    // The distance 6 px right of the visible line's middle and above it.
    const wxFont font(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    dc.SetFont(font);
    dc.SetTextForeground(kTapeColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString text = settings.tape.LengthText(u, origin, settings.units);
    const int midX = static_cast<int>(std::lround(0.5 * (line.x0 + line.x1)));
    const int midY = static_cast<int>(std::lround(0.5 * (line.y0 + line.y1)));
    dc.DrawText(text, midX + 6, midY - 6 - dc.GetTextExtent(text).GetHeight());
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
