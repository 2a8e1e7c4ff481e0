#include "framePainter.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/module.h>
#include <wx/pen.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bodyReadout.h"
#include "overlayPainter.h"
#include "pixelCanvas.h"
#include "planeMapping.h"
#include "selectionPainter.h"
#include "trailLayer.h"

namespace
{
using Disc = PlaneMapping::Disc;

// Discs drawn through the context whose outline box stays within this many
// pixels of the area's top-left corner go to the toolkit's ellipse; larger or
// farther ones are filled row by row, clipped to the area, so that no
// coordinate handed to the toolkit is huge.
constexpr double kEllipseLimit = 1048576.0; // 2^20 px

wxColour ColourOf(const systeme& b)
{
    return wxColour(b.GetRed(), b.GetGreen(), b.GetBlue(), wxALPHA_OPAQUE);
}

// Fallback when the bitmap's pixels cannot be reached: the same dots drawn
// one by one through the context (much slower).
class EllipseDots
{
public:
    explicit EllipseDots(wxDC& target) : dc(target) {}
    void Dot(int x, int y, int /*index*/, const systeme& b)
    {
        const wxColour c = ColourOf(b);
        dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(c, 1, wxPENSTYLE_SOLID));
        dc.DrawEllipse(x, y, 4, 4);
    }

private:
    wxDC& dc;
};

// The background and trail layers are drawn into this bitmap, then copied
// onto the context in one go. Kept between frames so that its memory is
// reused; released when the toolkit shuts down (PainterScratchModule).
wxBitmap& ScratchBitmap()
{
    static wxBitmap bitmap;
    return bitmap;
}

// The scratch bitmap at the area's size, or null when it cannot be made.
wxBitmap* ScratchFor(const PlaneMapping& m)
{
    wxBitmap& bmp = ScratchBitmap();
    if (!bmp.IsOk() || bmp.GetWidth() != m.Width() || bmp.GetHeight() != m.Height())
        bmp.Create(m.Width(), m.Height(), 24);
    return bmp.IsOk() ? &bmp : nullptr;
}

// The outline boxes of the discs left for the context, filed under the
// square cells of the area they meet, so that a body is tested only against
// the left discs near it: a frame costs time in proportion to its bodies
// however densely they lie. A box's part outside the area is not filed:
// discs that meet only there share no pixel of the frame.
class LeftDiscs
{
public:
    explicit LeftDiscs(const PlaneMapping& m)
        : columns((m.Width() + kCell - 1) / kCell), rows((m.Height() + kCell - 1) / kCell),
          cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    {
    }

    // Files d, which touches the area.
    void Add(const Disc& d)
    {
        ForEachCell(d, [&](std::vector<Disc>& cell) {
            cell.push_back(d);
            return false;
        });
    }

    // Whether d's outline box meets that of a disc filed.
    bool Meet(const Disc& d)
    {
        return ForEachCell(d, [&d](const std::vector<Disc>& cell) {
            return std::any_of(cell.begin(), cell.end(),
                               [&d](const Disc& e) { return PlaneMapping::Overlap(d, e); });
        });
    }

private:
    static constexpr int kCell = 16; // px square

    // Calls visit on each cell d's outline box meets, until it returns true;
    // whether it did. Bounds are clamped to the area in double before any
    // int conversion, so d may lie anywhere.
    template <class Visit> bool ForEachCell(const Disc& d, Visit&& visit)
    {
        auto cellOf = [](double v, int count) {
            return static_cast<int>(std::clamp(std::floor(v / kCell), 0.0, count - 1.0));
        };
        const int c0 = cellOf(d.x - d.r, columns), c1 = cellOf(d.x + d.r, columns);
        const int r0 = cellOf(d.y - d.r, rows), r1 = cellOf(d.y + d.r, rows);
        for (int row = r0; row <= r1; ++row)
            for (int c = c0; c <= c1; ++c)
                if (visit(cells[static_cast<std::size_t>(row) * columns + c]))
                    return true;
        return false;
    }

    int columns, rows;                    // cells across and down
    std::vector<std::vector<Disc>> cells; // row by row
};

// Stamps the bodies of u that can be, in index order, and returns the
// indices of the others, in index order, for the context: those too large
// to stamp or not drawn crisply, and any later body whose outline box meets
// one of theirs, so that each body still covers every earlier one it
// overlaps.
std::vector<int> StampBodies(PixelCanvas& canvas, const PlaneMapping& m, const univers& u,
                             const ViewOrigin& origin)
{
    std::vector<int> left;
    PlaneMapping::Origin o;
    if (!m.OriginOf(u, origin, o))
        return left;
    LeftDiscs leftDiscs(m);
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        Disc d;
        if (!m.DiscOf(o, b, d) || !m.Touches(d))
            continue;
        // Small and touching the area, the disc lies within 2 * 128 px of
        // it: the int conversions are safe.
        if (d.r <= PixelCanvas::kMaxStampRadius && (left.empty() || !leftDiscs.Meet(d)) &&
            canvas.StampDisc(static_cast<int>(d.x - d.r), static_cast<int>(d.y - d.r),
                             static_cast<int>(d.r), b))
            continue;
        left.push_back(i);
        leftDiscs.Add(d);
    }
    return left;
}

// Background, trails and the bodies that can be stamped, in that order, into
// bmp's pixels, the bodies as the toolkit would draw them onto a context of
// the given extent (px); left receives the bodies still to draw (see
// StampBodies). False, with nothing drawn, when the pixels cannot be
// reached. The pixels are handed back to the bitmap on return.
bool DrawIntoBitmap(wxBitmap& bmp, const PlaneMapping& m, const univers& u,
                    const univArray& history, const ViewSettings& settings, PairWorker* worker,
                    TrailLayer* trails, const wxSize& context, std::vector<int>& left)
{
    wxNativePixelData data(bmp);
    if (!data)
        return false;
    PixelCanvas canvas(static_cast<unsigned char*>(data.GetPixels().m_ptr), data.GetRowStride(),
                       m.Width(), m.Height());
    canvas.ClipToContext(context.x, context.y);
    canvas.FillWhite();
    if (settings.showGrid)
        DrawGridPixels(static_cast<unsigned char*>(data.GetPixels().m_ptr), data.GetRowStride(), m,
                       settings.units);
    if (settings.showTrace && trails)
    {
        trails->Update(m, history, settings.Origin(), worker);
        trails->DrawOnto(static_cast<unsigned char*>(data.GetPixels().m_ptr), data.GetRowStride(),
                         wxNativePixelFormat::RED, wxNativePixelFormat::GREEN,
                         wxNativePixelFormat::BLUE);
    }
    else if (settings.showTrace)
    {
        canvas.DrawTrails(m, history, settings.Origin(), worker);
    }
    left = StampBodies(canvas, m, u, settings.Origin());
    return true;
}

// Background and trails drawn through the context one by one; every body of
// u is left for the context.
std::vector<int> DrawLayersThroughContext(wxDC& dc, const PlaneMapping& m, const univers& u,
                                          const univArray& history, const ViewSettings& settings)
{
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, m.Width(), m.Height());
    if (settings.showGrid)
        DrawGridLines(dc, m, settings.units);
    if (settings.showTrace)
    {
        EllipseDots dots(dc);
        m.ForEachDot(history, settings.Origin(), dots);
    }
    std::vector<int> left;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
        left.push_back(i);
    return left;
}

// Background, trails and the bodies that can be stamped, drawn into the
// scratch bitmap and copied onto dc (or, when its pixels cannot be reached,
// the first two through dc). Returns, in index order, the bodies left for the
// context.
std::vector<int> DrawPixelLayers(wxDC& dc, const PlaneMapping& m, const univers& u,
                                 const univArray& history, const ViewSettings& settings,
                                 PairWorker* worker, TrailLayer* trails)
{
    std::vector<int> left;
    // The context's own extent (a buffer may be larger than the area) is
    // where the toolkit would cut a disc; the area when it tells none.
    wxSize context = dc.GetSize();
    if (context.x <= 0 || context.y <= 0)
        context = wxSize(m.Width(), m.Height());
    wxBitmap* bmp = ScratchFor(m);
    if (bmp && DrawIntoBitmap(*bmp, m, u, history, settings, worker, trails, context, left))
    {
        dc.DrawBitmap(*bmp, 0, 0, false);
        return left;
    }
    return DrawLayersThroughContext(dc, m, u, history, settings);
}

// A body through the context: the toolkit's ellipse with the black pen
// already selected, or, when its outline box reaches far beyond the area, the
// part of it inside the area.
void DrawDisc(wxDC& dc, const PlaneMapping& m, const Disc& d, const wxColour& fill)
{
    if (!m.Touches(d))
        return;
    if (PlaneMapping::WithinLimit(d, kEllipseLimit))
    {
        const int size = static_cast<int>(d.r + d.r);
        dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(static_cast<int>(d.x - d.r), static_cast<int>(d.y - d.r), size, size);
        return;
    }
    PixelCanvas::DrawLargeDisc(dc, m.Width(), m.Height(), d.x, d.y, d.r, fill);
}

// The bodies of the given indices, in that order (the others have been
// stamped).
void DrawObject(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                const std::vector<int>& indices)
{
    PlaneMapping::Origin o;
    if (indices.empty() || !m.OriginOf(u, origin, o))
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    for (int i : indices)
    {
        const systeme b = u.GetSystem(i);
        Disc d;
        if (m.DiscOf(o, b, d))
            DrawDisc(dc, m, d, ColourOf(b));
    }
}

// Each body's velocity as a black line from its centre pixel.
void DrawVectors(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewSettings& settings)
{
    PlaneMapping::Origin o;
    if (!m.OriginOf(u, settings.Origin(), o))
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        PlaneMapping::Segment s;
        if (!m.VelocitySegment(o, u.GetSystem(i), settings.vectorzoom, s))
            continue;
        dc.DrawLine(static_cast<int>(std::lround(s.x0)), static_cast<int>(std::lround(s.y0)),
                    static_cast<int>(std::lround(s.x1)), static_cast<int>(std::lround(s.y1)));
    }
}

// A path, a thin dashed line through the points of path (m from
// the origin) placed around origin o. Each run of segments inside the area
// (with a margin) goes to the toolkit as one polyline, so that the dashes run
// on from segment to segment; far points are clipped away first, so no
// coordinate handed over is huge.
// from is the first point drawn; pen is the line's. With onePerPixel, a
// point on the pixel of the one before is left out of its run: a path of
// many ticks hands the toolkit no more points than it has pixels to cover.
void DrawPath(wxDC& dc, const PlaneMapping& m, const PlaneMapping::Origin& o,
              const std::vector<PreviewPath::Point>& path, const wxPen& pen, std::size_t from = 0,
              bool onePerPixel = false)
{
    const double lo = -2.0, hiX = m.Width() + 1.0, hiY = m.Height() + 1.0;
    dc.SetPen(pen);
    std::vector<wxPoint> run;
    auto flush = [&dc, &run] {
        if (run.size() >= 2)
            dc.DrawLines(static_cast<int>(run.size()), run.data());
        run.clear();
    };
    auto pixel = [&](double x, double y) {
        return wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    auto inside = [&](double x, double y) { return x > lo && x < hiX && y > lo && y < hiY; };
    double lastX = 0.0, lastY = 0.0; // the pixel of the point before, px
    if (from < path.size())
        m.PointPixel(o, path[from].x, path[from].y, lastX, lastY);
    for (std::size_t k = from + 1; k < path.size(); ++k)
    {
        PlaneMapping::Segment s;
        s.x0 = lastX;
        s.y0 = lastY;
        m.PointPixel(o, path[k].x, path[k].y, s.x1, s.y1);
        lastX = s.x1;
        lastY = s.y1;
        const double endX = s.x1, endY = s.y1;
        const bool finite = std::isfinite(s.x0) && std::isfinite(s.y0) && std::isfinite(s.x1) &&
                            std::isfinite(s.y1);
        const double startX = s.x0, startY = s.y0;
        // A long path's segments are nearly all inside: no clipping to do.
        const bool within = onePerPixel && finite && inside(s.x0, s.y0) && inside(s.x1, s.y1);
        if (!within && (!finite || !PlaneMapping::ClipSegment(s, lo, hiX, hiY)))
        {
            flush();
            continue;
        }
        if (s.x0 != startX || s.y0 != startY)
            flush(); // came in from outside: a new run
        if (run.empty())
            run.push_back(pixel(s.x0, s.y0));
        const wxPoint next = pixel(s.x1, s.y1);
        if (!onePerPixel || next != run.back())
            run.push_back(next);
        if (s.x1 != endX || s.y1 != endY)
            flush(); // left the area
    }
    flush();
}

// A launch drag under way: the preview path, the faint circle of the arrow
// length that gives a circular orbit, then the arrow from the press point to
// the pointer with its head.
void DrawLaunch(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewSettings& settings)
{
    const LaunchSketch& l = settings.launch;
    PlaneMapping::Origin o;
    if (l.path.size() >= 2 && m.OriginOf(u, settings.Origin(), o))
        DrawPath(dc, m, o, l.path, wxPen(wxColour(80, 80, 80), 1, wxPENSTYLE_SHORT_DASH));

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (l.circlePx >= 1.0 && l.circlePx < kEllipseLimit)
    {
        dc.SetPen(wxPen(wxColour(190, 190, 190), 1, wxPENSTYLE_SOLID));
        dc.DrawCircle(l.pressX, l.pressY, static_cast<int>(std::lround(l.circlePx)));
    }

    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    const double dx = l.pointerX - l.pressX, dy = l.pointerY - l.pressY;
    const double length = std::hypot(dx, dy);
    if (length < 1.0)
        return;
    dc.DrawLine(l.pressX, l.pressY, l.pointerX, l.pointerY);
    // The head: two strokes 8 px back along the arrow and 4 px to each side.
    const double ux = dx / length, uy = dy / length;
    const double head = std::min(8.0, length);
    for (int side : {-1, 1})
    {
        const double hx = l.pointerX - head * ux + side * 0.5 * head * uy;
        const double hy = l.pointerY - head * uy - side * 0.5 * head * ux;
        dc.DrawLine(l.pointerX, l.pointerY, static_cast<int>(std::lround(hx)),
                    static_cast<int>(std::lround(hy)));
    }
}

// View, Predicted Paths: each path of the settings, from where its body is
// now (predictedSkip ticks in), as a dashed line in its body's colour made
// lighter (PathPrediction::PathColour).
void DrawPredictedPaths(wxDC& dc, const PlaneMapping& m, const univers& u,
                        const ViewSettings& settings)
{
    PlaneMapping::Origin o;
    if (!settings.predictedPaths || !m.OriginOf(u, settings.Origin(), o))
        return;
    const std::size_t from = static_cast<std::size_t>(std::max(0, settings.predictedSkip));
    for (const PredictedPath& p : *settings.predictedPaths)
    {
        if (p.points.size() < from + 2)
            continue;
        unsigned char r = p.red, g = p.green, b = p.blue;
        PathPrediction::PathColour(r, g, b);
        DrawPath(dc, m, o, p.points, wxPen(wxColour(r, g, b), 1, wxPENSTYLE_SHORT_DASH), from,
                 true);
    }
}

// The read-out's lines start this far left of the right edge, px.
constexpr int kReadoutLeft = 150;
// A line that would ink past the right edge is moved left until its ink
// ends this far inside it, px.
constexpr int kReadoutMargin = 3;

// The column, px right of where text is drawn, of the right-most pixel that
// drawing text with dc's font inks; -1 for no ink. The advance the toolkit
// gives may run a pixel or two past the ink (or short of it), so the ink is
// what is measured: text drawn black on white into a scratch bitmap, with
// dc's anti-aliasing (which decides whether a faint last column is inked).
int InkRight(const wxDC& dc, const wxString& text)
{
    const wxSize extent = dc.GetTextExtent(text);
    if (extent.x <= 0 || extent.y <= 0)
        return -1;
    // Room beyond the advance for a glyph that overhangs it.
    const int width = extent.x + extent.y;
    wxBitmap bmp(width, extent.y, 24);
    {
        wxMemoryDC mem(bmp);
        const wxGraphicsContext* gc = dc.GetGraphicsContext();
        wxGraphicsContext* scratchGc = mem.GetGraphicsContext();
        if (gc && scratchGc)
            scratchGc->SetAntialiasMode(gc->GetAntialiasMode());
        mem.SetBackground(*wxWHITE_BRUSH);
        mem.Clear();
        mem.SetFont(dc.GetFont());
        mem.SetTextForeground(*wxBLACK);
        mem.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        mem.DrawText(text, 0, 0);
    }
    const wxImage img = bmp.ConvertToImage();
    const unsigned char* rgb = img.GetData();
    for (int x = width - 1; x >= 0; --x)
        for (int y = 0; y < extent.y; ++y)
        {
            const unsigned char* p = rgb + 3 * (static_cast<std::size_t>(y) * width + x);
            if (p[0] != 255 || p[1] != 255 || p[2] != 255)
                return x;
        }
    return -1;
}

// Where a read-out line of text starts, px from the left: kReadoutLeft px
// left of the right edge when its ink ends inside the area, else just far
// enough left that it ends kReadoutMargin px inside; never left of the
// area's left edge on that account (in an area too narrow for the line,
// its start stays in view).
int ReadoutX(const wxDC& dc, const PlaneMapping& m, const wxString& text)
{
    const int x = m.Width() - kReadoutLeft;
    // Within its advance the line cannot ink past the edge: no need to look.
    if (x + dc.GetTextExtent(text).x <= m.Width())
        return x;
    const int ink = InkRight(dc, text);
    if (x + ink < m.Width())
        return x;
    const int moved = m.Width() - 1 - kReadoutMargin - ink;
    return std::max(moved, std::min(x, 0));
}

// The origin and the simulated time (s), in two lines from 150 px left of the
// right edge (less for a line that would pass it, ReadoutX) and 50 px above
// the bottom; a third above them when the view is panned.
void DrawInfo(wxDC& dc, const PlaneMapping& m, const univers& u, const ViewSettings& settings)
{
    const wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
    dc.SetFont(font);
    dc.SetDeviceOrigin(0, 0);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    auto line = [&dc, &m](const wxString& text, int aboveBottom) {
        dc.DrawText(text, ReadoutX(dc, m, text), m.Height() - aboveBottom);
    };
    // A centre of mass that falls back on body 0 says so.
    const ViewOrigin origin = settings.Origin();
    line(origin.OnCentreOfMass(u)
             ? wxString(_("Origin : Centre of mass"))
             : wxString::Format(_("Origin : Object %d"), origin.centreOfMass ? 0 : origin.body),
         50);
    // Moved off its origin, the view says so above the origin's line.
    if (settings.pan.IsPanned())
        line(_("View : panned"), 75);
    line(TimeReadout(static_cast<double>(u.GetAbsoluteTime()), settings.units, settings.epoch), 25);
}
} // namespace

/// Frees the painter's scratch bitmap while the toolkit is still up.
class PainterScratchModule : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override { ScratchBitmap() = wxNullBitmap; }

private:
    wxDECLARE_DYNAMIC_CLASS(PainterScratchModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(PainterScratchModule, wxModule);

void PaintFrame(wxDC& dc, const wxSize& size, const univers* universe, const univArray& history,
                const ViewSettings& settings, PairWorker* worker, TrailLayer* trails)
{
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    const PlaneMapping m(size.GetWidth(), size.GetHeight(), settings.zoom, settings.pan.x,
                         settings.pan.y);

    // Crisp pixels: dots, discs and lines cover whole pixels, unblended, so
    // that stamped and drawn shapes agree. The caller's mode is put back.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const wxAntialiasMode oldMode = gc ? gc->GetAntialiasMode() : wxANTIALIAS_NONE;
    if (gc)
        gc->SetAntialiasMode(wxANTIALIAS_NONE);

    // Every layer computes device pixels itself.
    dc.SetDeviceOrigin(0, 0);

    static const univers noUniverse;
    const univers& u = universe ? *universe : noUniverse;

    const std::vector<int> left = DrawPixelLayers(dc, m, u, history, settings, worker, trails);
    DrawObject(dc, m, u, settings.Origin(), left);
    if (settings.showVectors)
        DrawVectors(dc, m, u, settings);
    if (settings.showVelocityArrows)
        DrawVelocityArrows(dc, m, u, settings);
    if (settings.showGravityArrows)
        DrawGravityArrows(dc, m, u, settings);
    DrawSelectionRing(dc, m, u, settings.Origin(), settings.selectedBody);
    DrawMergeRings(dc, m, u, settings.Origin(), settings.mergeRings);
    if (settings.showLabels)
        DrawNameLabels(dc, m, u, settings.Origin());
    if (settings.showPredictedPaths)
        DrawPredictedPaths(dc, m, u, settings);
    if (settings.launch.active)
        DrawLaunch(dc, m, u, settings);
    if (settings.tape.shown)
        DrawMeasuringTape(dc, m, u, settings);
    if (settings.showScaleBar)
        DrawScaleBar(dc, m, settings.units);
    if (settings.showInfo)
        DrawInfo(dc, m, u, settings);

    dc.SetPen(wxNullPen);
    if (gc)
        gc->SetAntialiasMode(oldMode);
}
