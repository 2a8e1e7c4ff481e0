#include "selectionPainter.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "labelLayout.h"

namespace
{
// Pixel coordinates as the toolkit takes them; the disc was checked to
// touch the area, so its centre is within reach of an int.
int Px(double v)
{
    return static_cast<int>(std::lround(v));
}
} // namespace

void DrawSelectionRing(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                       int body)
{
    PlaneMapping::Origin o;
    PlaneMapping::Disc d;
    if (body < 0 || body >= u.GetSystemNumber() || !m.OriginOf(u, origin, o) ||
        !m.DiscOf(o, u.GetSystem(body), d) || !m.Touches(d) || !PlaneMapping::WithinLimit(d, 1e6))
        return;
    dc.SetPen(wxPen(wxColour(200, 0, 0), 2, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawCircle(Px(d.x), Px(d.y), Px(d.r) + kSelectionRingGap);
}

void DrawMergeRings(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                    const std::vector<MergeRing>& rings)
{
    PlaneMapping::Origin o;
    if (rings.empty() || !m.OriginOf(u, origin, o))
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const MergeRing& ring : rings)
    {
        // The place as a trail's dot of that moment: from the origin.
        double x = 0.0, y = 0.0;
        m.PointPixel(o, ring.dx, ring.dy, x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double r = MergeRings::RadiusPx(ring, m.Zoom());
        PlaneMapping::Disc d;
        d.x = x;
        d.y = y;
        d.r = r;
        if (!m.Touches(d) || !PlaneMapping::WithinLimit(d, 1e6))
            continue;
        unsigned char rgb[3];
        MergeRings::ColourAt(ring, rgb);
        dc.SetPen(wxPen(wxColour(rgb[0], rgb[1], rgb[2]), 2, wxPENSTYLE_SOLID));
        dc.DrawCircle(Px(x), Px(y), Px(r));
    }
}

void DrawNameLabels(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin)
{
    const systemeTab& bodies = u.GetBodies();
    PlaneMapping::Origin o;
    if (!bodies.HasNames() || !m.OriginOf(u, origin, o))
        return;
    dc.SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int height = dc.GetCharHeight();
    std::vector<LabelBox> boxes;
    std::vector<wxString> texts;
    for (std::size_t i = 0; i < bodies.GetCount(); ++i)
    {
        const std::string& name = bodies.GetName(i);
        PlaneMapping::Disc d;
        if (name.empty() || !m.DiscOf(o, bodies[i], d) || !m.Touches(d) ||
            !PlaneMapping::WithinLimit(d, 1e6))
            continue;
        texts.push_back(wxString::FromUTF8(name));
        LabelBox box;
        box.x = Px(d.x + d.r) + 2;
        box.y = Px(d.y - d.r) - height + 2;
        box.width = dc.GetTextExtent(texts.back()).GetWidth();
        box.height = height;
        box.mass = bodies[i].GetMass();
        box.body = i;
        boxes.push_back(box);
    }
    // Zoomed out, names would cover each other: the heavier body's is drawn.
    for (const std::size_t k : KeptLabels(boxes))
        dc.DrawText(texts[k], boxes[k].x, boxes[k].y);
}
