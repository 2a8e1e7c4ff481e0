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
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Pixel arithmetic follows the plane mapping: float products and sums,
// truncated toward zero. Values are converted to int only when they are
// finite and below this bound, so a far or non-finite position can never
// overflow; anything beyond it is handled in double.
constexpr float kIntSafe = 1073741824.0f; // 2^30 px

// Discs drawn through the context whose outline box stays within this many
// pixels of the area's top-left corner go to the toolkit's ellipse; larger or
// farther ones are filled row by row, clipped to the area, so that no
// coordinate handed to the toolkit is huge.
constexpr double kEllipseLimit = 1048576.0; // 2^20 px

// Bodies up to this radius are stamped into the frame's pixels from a disc
// the toolkit drew once per radius; larger ones are drawn through the context.
constexpr int kMaxStampRadius = 128; // px

// A trail dot: DrawEllipse(x, y, 4, 4) without anti-aliasing, with a 1-pixel
// pen and a brush of the same colour, covers this 5x5 pattern (rows of the
// pattern: columns 1-3, 0-4, 0-4, 0-4, 1-3).
constexpr int kDotSize = 5;
constexpr int kDotFirst[kDotSize] = {1, 0, 0, 0, 1};
constexpr int kDotLast[kDotSize] = {3, 4, 4, 4, 3};

using PixelFormat = wxNativePixelFormat;
static_assert(PixelFormat::BitsPerPixel == 24, "three bytes per pixel expected");
constexpr int kBytesPerPixel = 3;

// The drawing area and the scale that every layer maps with.
struct Area
{
    int w = 0, h = 0;  // size, px
    float cx = 0.0f;   // centre w / 2 (integer division), px
    float cy = 0.0f;   // centre h / 2, px
    float zoom = 0.0f; // px per m
};

// Device position, in pixels, of the world origin for one universe state:
// (trunc(cx - Ox*zoom), trunc(Oy*zoom + cy)), where (Ox, Oy) is that state's
// origin body. Held both as double (always) and as int (when small enough).
struct DeviceOrigin
{
    double x = 0.0, y = 0.0;
    int ix = 0, iy = 0;
    bool small = false; // ix, iy valid and below kIntSafe in magnitude
};

// False when the state has no body with the origin index or the origin's
// pixel position is not finite: such a state draws nothing.
bool OriginOf(const univers& u, int originIndex, const Area& a, DeviceOrigin& o)
{
    if (originIndex < 0 || originIndex >= u.GetSystemNumber())
        return false;
    const systeme origin = u.GetSystem(originIndex);
    const float fx = a.cx - origin.GetX() * a.zoom;
    const float fy = origin.GetY() * a.zoom + a.cy;
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return false;
    o.x = std::trunc(static_cast<double>(fx));
    o.y = std::trunc(static_cast<double>(fy));
    o.small = std::fabs(fx) < kIntSafe && std::fabs(fy) < kIntSafe;
    if (o.small)
    {
        o.ix = static_cast<int>(fx);
        o.iy = static_cast<int>(fy);
    }
    return true;
}

// Device pixel (X, Y) of a body whose scaled position is (px, py) = (x*zoom,
// y*zoom): (ox + trunc(px), oy - trunc(py)). False when not finite. The
// result may lie anywhere, far outside the area included.
bool PixelOf(const DeviceOrigin& o, float px, float py, double& X, double& Y)
{
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    X = o.x + std::trunc(static_cast<double>(px));
    Y = o.y - std::trunc(static_cast<double>(py));
    return true;
}

wxColour ColourOf(const systeme& b)
{
    return wxColour(b.GetRed(), b.GetGreen(), b.GetBlue(), wxALPHA_OPAQUE);
}

// A body as drawn: DrawEllipse(x - r, y - r, 2r, 2r), so its outline covers
// x - r to x + r and y - r to y + r. In device pixels, possibly far outside
// the area or beyond the int range.
struct Disc
{
    double x = 0.0, y = 0.0; // centre pixel
    double r = 0.0;          // radius, at least 3
};

// False when the body's position or scaled radius is not finite.
bool DiscOf(const Area& a, const DeviceOrigin& o, const systeme& b, Disc& d)
{
    if (!PixelOf(o, b.GetX() * a.zoom, b.GetY() * a.zoom, d.x, d.y))
        return false;
    const float rf = b.GetRadius() * a.zoom;
    if (!std::isfinite(rf))
        return false;
    // Never less than 3 px, so that a small body stays visible.
    d.r = std::max(std::trunc(static_cast<double>(rf)), 3.0);
    return true;
}

bool Touches(const Area& a, const Disc& d)
{
    return d.x + d.r >= 0 && d.y + d.r >= 0 && d.x - d.r <= a.w - 1 && d.y - d.r <= a.h - 1;
}

// Walks every snapshot's trail dots, oldest snapshot first and in body order
// within a snapshot, and hands each dot that touches the area to sink as the
// top-left corner (x, y) of its 5x5 box.
template <class Sink>
void ForEachDot(const univArray& history, int originIndex, const Area& a, Sink& sink)
{
    for (std::size_t s = 0; s < history.GetCount(); ++s)
    {
        const univers& snapshot = history[s];
        DeviceOrigin o;
        if (!OriginOf(snapshot, originIndex, a, o))
            continue;
        const int n = snapshot.GetSystemNumber();
        for (int i = 0; i < n; ++i)
        {
            const systeme b = snapshot.GetSystem(i);
            const float px = b.GetX() * a.zoom;
            const float py = b.GetY() * a.zoom;
            int x, y;
            if (o.small && std::fabs(px) < kIntSafe && std::fabs(py) < kIntSafe)
            {
                // Both terms below 2^30: the sums fit an int.
                x = o.ix + static_cast<int>(px) - 2;
                y = o.iy - static_cast<int>(py) - 2;
            }
            else
            {
                // Far out or not finite: only a dot near the area is
                // converted, and its box (X - 2 to X + 2) must touch it.
                double X, Y;
                if (!PixelOf(o, px, py, X, Y))
                    continue;
                if (X + 2 < 0 || Y + 2 < 0 || X - 2 >= a.w || Y - 2 >= a.h)
                    continue;
                x = static_cast<int>(X) - 2;
                y = static_cast<int>(Y) - 2;
            }
            if (x <= -kDotSize || y <= -kDotSize || x >= a.w || y >= a.h)
                continue;
            sink.Dot(x, y, i, b);
        }
    }
}

// What DrawEllipse(0, 0, 2r, 2r) with a 1-pixel pen paints without
// anti-aliasing, as runs of outline and fill pixels, row by row. Made by
// letting the toolkit draw it once, so stamped bodies are its exact pixels.
struct DiscMask
{
    struct Run
    {
        int y, x, length; // from the top-left corner of the outline box, px
        bool outline;     // pen pixels, else brush pixels
    };
    bool ok = false;
    std::vector<Run> runs;
};

DiscMask MakeDiscMask(int r)
{
    DiscMask mask;
    const int size = 2 * r + 1;
    wxBitmap bmp(size, size, 24);
    {
        wxMemoryDC dc(bmp);
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, size, size);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(*wxRED, wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(0, 0, 2 * r, 2 * r);
    }
    const wxImage img = bmp.ConvertToImage();
    if (!img.IsOk())
        return mask;
    // 0 untouched, 1 outline, 2 fill
    auto kind = [&img](int x, int y) {
        const unsigned char red = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
        if (red == 255 && g == 255 && b == 255)
            return 0;
        if (red == 0 && g == 0 && b == 0)
            return 1;
        if (red == 255 && g == 0 && b == 0)
            return 2;
        return -1; // blended: not a crisp disc, so do not stamp this radius
    };
    for (int y = 0; y < size; ++y)
    {
        int x = 0;
        while (x < size)
        {
            const int k = kind(x, y);
            if (k < 0)
                return DiscMask();
            int end = x + 1;
            while (end < size && kind(end, y) == k)
                ++end;
            if (k > 0)
                mask.runs.push_back(DiscMask::Run{y, x, end - x, k == 1});
            x = end;
        }
    }
    mask.ok = true;
    return mask;
}

// The mask of radius r (3 to kMaxStampRadius), made on first use. Plain
// data, so it may outlive the toolkit.
const DiscMask& DiscMaskFor(int r)
{
    static std::vector<DiscMask> masks(kMaxStampRadius + 1);
    static std::vector<bool> made(kMaxStampRadius + 1, false);
    if (!made[static_cast<std::size_t>(r)])
    {
        masks[static_cast<std::size_t>(r)] = MakeDiscMask(r);
        made[static_cast<std::size_t>(r)] = true;
    }
    return masks[static_cast<std::size_t>(r)];
}

// Draws straight into the rows of a 24-bit bitmap: trail dots and small
// bodies, clipped to the area.
class PixelCanvas
{
public:
    PixelCanvas(unsigned char* base, int stride, int w, int h)
        : base(base), stride(stride), w(w), h(h)
    {
    }

    void FillWhite()
    {
        for (int y = 0; y < h; ++y) // every channel 255
            std::memset(Pixel(0, y), 0xFF, Bytes(w));
    }

    // A body of colour b whose outline box starts at (x, y). False when the
    // mask of radius r cannot be had; nothing is drawn then.
    bool StampDisc(int x, int y, int r, const systeme& b)
    {
        const DiscMask& mask = DiscMaskFor(r);
        if (!mask.ok)
            return false;
        const std::size_t length = Bytes(2 * r + 1);
        if (fillRow.size() < length)
        {
            fillRow.resize(length);
            blackRow.assign(length, 0); // black is zero in every channel order
        }
        for (std::size_t k = 0; k < length; k += kBytesPerPixel)
        {
            fillRow[k + PixelFormat::RED] = b.GetRed();
            fillRow[k + PixelFormat::GREEN] = b.GetGreen();
            fillRow[k + PixelFormat::BLUE] = b.GetBlue();
        }
        for (const DiscMask::Run& run : mask.runs)
        {
            const int yy = y + run.y;
            if (yy < 0 || yy >= h)
                continue;
            const int first = std::max(x + run.x, 0);
            const int last = std::min(x + run.x + run.length - 1, w - 1);
            if (first > last)
                continue;
            std::memcpy(Pixel(first, yy), run.outline ? blackRow.data() : fillRow.data(),
                        Bytes(last - first + 1));
        }
        return true;
    }

    void Dot(int x, int y, int index, const systeme& b)
    {
        const unsigned char* row = RowFor(index, b);
        if (x >= 0 && y >= 0 && x <= w - kDotSize && y <= h - kDotSize)
        {
            // Wholly inside, the common case: five rows of fixed length.
            std::memcpy(Pixel(x + 1, y), row, Bytes(3));
            std::memcpy(Pixel(x, y + 1), row, Bytes(5));
            std::memcpy(Pixel(x, y + 2), row, Bytes(5));
            std::memcpy(Pixel(x, y + 3), row, Bytes(5));
            std::memcpy(Pixel(x + 1, y + 4), row, Bytes(3));
            return;
        }
        // Partly outside: clip each row of the pattern to the area.
        for (int r = 0; r < kDotSize; ++r)
        {
            const int yy = y + r;
            if (yy < 0 || yy >= h)
                continue;
            const int first = std::max(x + kDotFirst[r], 0);
            const int last = std::min(x + kDotLast[r], w - 1);
            if (first > last)
                continue;
            std::memcpy(Pixel(first, yy), row, Bytes(last - first + 1));
        }
    }

private:
    // First byte of pixel (x, y), which must lie in the area.
    unsigned char* Pixel(int x, int y)
    {
        return base + std::ptrdiff_t{y} * stride + std::ptrdiff_t{x} * kBytesPerPixel;
    }
    static std::size_t Bytes(int pixels)
    {
        return static_cast<std::size_t>(pixels) * kBytesPerPixel;
    }

    // Five pixels of one colour in the bitmap's byte order, and the colour
    // (0xRRGGBB) they were built for.
    struct DotRow
    {
        std::uint32_t colour = 0xFFFFFFFFu; // no colour yet
        std::array<unsigned char, static_cast<std::size_t>(kDotSize* kBytesPerPixel)> bytes{};
    };

    // The row of body index's colour. Rows are kept per body index, since a
    // body keeps its colour from snapshot to snapshot; a colour that does
    // differ is simply rebuilt.
    const unsigned char* RowFor(int index, const systeme& b)
    {
        if (static_cast<std::size_t>(index) >= rows.size())
            rows.resize(static_cast<std::size_t>(index) + 1);
        DotRow& row = rows[static_cast<std::size_t>(index)];
        const std::uint32_t colour =
            (std::uint32_t{b.GetRed()} << 16) | (std::uint32_t{b.GetGreen()} << 8) | b.GetBlue();
        if (row.colour != colour)
        {
            for (int k = 0; k < kDotSize; ++k)
            {
                row.bytes[k * kBytesPerPixel + PixelFormat::RED] = b.GetRed();
                row.bytes[k * kBytesPerPixel + PixelFormat::GREEN] = b.GetGreen();
                row.bytes[k * kBytesPerPixel + PixelFormat::BLUE] = b.GetBlue();
            }
            row.colour = colour;
        }
        return row.bytes.data();
    }

    unsigned char* base;                          // first byte of the top row; not owned
    int stride;                                   // bytes from one row to the next
    int w, h;                                     // px
    std::vector<DotRow> rows;                     // dot rows by body index
    std::vector<unsigned char> fillRow, blackRow; // one disc's width of pixels
};

// Fallback when the bitmap's pixels cannot be reached: the same dots drawn
// one by one through the context (much slower).
class EllipseDots
{
public:
    explicit EllipseDots(wxDC& dc) : dc(dc) {}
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

// Where a disc's outline crosses the area's edge, the toolkit's clipping
// moves a few of its outline pixels, so discs that reach to within this
// margin of an edge are drawn through the context and keep exactly its look.
constexpr double kEdgeMargin = 3.0; // px

bool NearEdge(const Area& a, const Disc& d)
{
    return d.x - d.r - kEdgeMargin < 0 || d.y - d.r - kEdgeMargin < 0 ||
           d.x + d.r + kEdgeMargin > a.w - 1 || d.y + d.r + kEdgeMargin > a.h - 1;
}

bool Overlap(const Disc& p, const Disc& q)
{
    return std::fabs(p.x - q.x) <= p.r + q.r && std::fabs(p.y - q.y) <= p.r + q.r;
}

// Background, trails and the bodies that can be stamped, in that order,
// drawn into the scratch bitmap and copied onto dc. Returns, in index order,
// the bodies left for the context: those too large to stamp or near an edge,
// and any later body whose outline box meets one of theirs, so that each
// body still covers every earlier one it overlaps.
std::vector<int> DrawPixelLayers(wxDC& dc, const Area& a, const univers& u,
                                 const univArray& history, const ViewSettings& settings)
{
    std::vector<int> left;
    wxBitmap& bmp = ScratchBitmap();
    if (!bmp.IsOk() || bmp.GetWidth() != a.w || bmp.GetHeight() != a.h)
        bmp.Create(a.w, a.h, 24);
    bool drawn = false;
    if (bmp.IsOk())
    {
        wxNativePixelData data(bmp);
        if (data)
        {
            PixelCanvas canvas(static_cast<unsigned char*>(data.GetPixels().m_ptr),
                               data.GetRowStride(), a.w, a.h);
            canvas.FillWhite();
            if (settings.showTrace)
                ForEachDot(history, settings.systemOrigin, a, canvas);
            DeviceOrigin o;
            if (OriginOf(u, settings.systemOrigin, a, o))
            {
                std::vector<Disc> leftDiscs;
                const int n = u.GetSystemNumber();
                for (int i = 0; i < n; ++i)
                {
                    const systeme b = u.GetSystem(i);
                    Disc d;
                    if (!DiscOf(a, o, b, d) || !Touches(a, d))
                        continue;
                    bool viaContext = d.r > kMaxStampRadius || NearEdge(a, d) ||
                                      std::any_of(leftDiscs.begin(), leftDiscs.end(),
                                                  [&d](const Disc& e) { return Overlap(d, e); });
                    // Small and off the edges, the disc lies well inside the
                    // area: the int conversions are safe.
                    if (!viaContext)
                        viaContext = !canvas.StampDisc(static_cast<int>(d.x - d.r),
                                                       static_cast<int>(d.y - d.r),
                                                       static_cast<int>(d.r), b);
                    if (viaContext)
                    {
                        left.push_back(i);
                        leftDiscs.push_back(d);
                    }
                }
            }
            drawn = true;
        }
    }
    if (drawn)
    {
        dc.DrawBitmap(bmp, 0, 0, false);
        return left;
    }
    dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, a.w, a.h);
    if (settings.showTrace)
    {
        EllipseDots dots(dc);
        ForEachDot(history, settings.systemOrigin, a, dots);
    }
    for (int i = 0; i < u.GetSystemNumber(); ++i)
        left.push_back(i);
    return left;
}

// A disc too large for the toolkit's ellipse: the pixels whose centres lie
// within r + 0.5 of the centre pixel (X, Y) form the outline, within r - 0.5
// the fill, as a 1-pixel stroke on a circle of radius r would. Each is
// filled as one polygon of row spans, clipped to the area.
void DrawLargeDisc(wxDC& dc, const Area& a, double X, double Y, double r, const wxColour& fill)
{
    const double outer = r + 0.5, inner = r - 0.5;
    std::vector<wxPoint> outerLeft, outerRight, innerLeft, innerRight;
    // Rows the disc covers, clamped to the area before any int conversion.
    const double top = std::max(0.0, std::ceil(Y - outer));
    const double bottom = std::min(static_cast<double>(a.h - 1), std::floor(Y + outer));
    if (top > bottom)
        return;
    const double maxX = static_cast<double>(a.w - 1);
    for (int iy = static_cast<int>(top); iy <= static_cast<int>(bottom); ++iy)
    {
        const double row = iy;
        const double d = std::fabs(row - Y);
        // Half-widths as sqrt((R - d)(R + d)): no cancellation for huge R.
        const double ho = std::sqrt((outer - d) * (outer + d));
        const double x0 = std::max(0.0, std::ceil(X - ho));
        const double x1 = std::min(maxX, std::floor(X + ho));
        if (x0 <= x1)
        {
            outerLeft.emplace_back(static_cast<int>(x0), iy);
            outerLeft.emplace_back(static_cast<int>(x0), iy + 1);
            outerRight.emplace_back(static_cast<int>(x1) + 1, iy);
            outerRight.emplace_back(static_cast<int>(x1) + 1, iy + 1);
        }
        if (d < inner)
        {
            const double hi = std::sqrt((inner - d) * (inner + d));
            const double f0 = std::max(0.0, std::floor(X - hi) + 1.0);
            const double f1 = std::min(maxX, std::ceil(X + hi) - 1.0);
            if (f0 <= f1)
            {
                innerLeft.emplace_back(static_cast<int>(f0), iy);
                innerLeft.emplace_back(static_cast<int>(f0), iy + 1);
                innerRight.emplace_back(static_cast<int>(f1) + 1, iy);
                innerRight.emplace_back(static_cast<int>(f1) + 1, iy + 1);
            }
        }
    }
    // Down the left edge, back up the right one.
    outerLeft.insert(outerLeft.end(), outerRight.rbegin(), outerRight.rend());
    innerLeft.insert(innerLeft.end(), innerRight.rbegin(), innerRight.rend());
    const wxPen oldPen = dc.GetPen();
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (!outerLeft.empty())
    {
        dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_SOLID));
        dc.DrawPolygon(static_cast<int>(outerLeft.size()), outerLeft.data());
    }
    if (!innerLeft.empty())
    {
        dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
        dc.DrawPolygon(static_cast<int>(innerLeft.size()), innerLeft.data());
    }
    dc.SetPen(oldPen);
}

// A body through the context: the toolkit's ellipse with the black pen
// already selected, or, when its outline box reaches far beyond the area, the
// part of it inside the area.
void DrawDisc(wxDC& dc, const Area& a, const Disc& d, const wxColour& fill)
{
    if (!Touches(a, d))
        return;
    if (d.x - d.r >= -kEllipseLimit && d.y - d.r >= -kEllipseLimit && d.x + d.r <= kEllipseLimit &&
        d.y + d.r <= kEllipseLimit)
    {
        const int size = static_cast<int>(d.r + d.r);
        dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(static_cast<int>(d.x - d.r), static_cast<int>(d.y - d.r), size, size);
        return;
    }
    DrawLargeDisc(dc, a, d.x, d.y, d.r, fill);
}

// The bodies of the given indices, in that order (the others have been
// stamped).
void DrawObject(wxDC& dc, const Area& a, const univers& u, int originIndex,
                const std::vector<int>& indices)
{
    DeviceOrigin o;
    if (indices.empty() || !OriginOf(u, originIndex, a, o))
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    for (int i : indices)
    {
        const systeme b = u.GetSystem(i);
        Disc d;
        if (DiscOf(a, o, b, d))
            DrawDisc(dc, a, d, ColourOf(b));
    }
}

// Clips the segment (x0, y0)-(x1, y1) to the box [lo, hiX] x [lo, hiY]
// (Liang-Barsky). False when nothing of it is inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double lo, double hiX, double hiY)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hiX - x0, y0 - lo, hiY - y0};
    for (int k = 0; k < 4; ++k)
    {
        if (p[k] == 0.0)
        {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

// Each body's velocity as a black line from its centre pixel, vectorzoom px
// per m/s, y up like positions.
void DrawVectors(wxDC& dc, const Area& a, const univers& u, const ViewSettings& settings)
{
    DeviceOrigin o;
    if (!OriginOf(u, settings.systemOrigin, a, o))
        return;
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        double X, Y;
        if (!PixelOf(o, b.GetX() * a.zoom, b.GetY() * a.zoom, X, Y))
            continue;
        const float vx = b.GetVx() * settings.vectorzoom;
        const float vy = b.GetVy() * settings.vectorzoom;
        if (!std::isfinite(vx) || !std::isfinite(vy))
            continue;
        double x0 = X, y0 = Y;
        double x1 = X + std::trunc(static_cast<double>(vx));
        double y1 = Y - std::trunc(static_cast<double>(vy));
        // One pixel of margin: the toolkit leaves out a line's last pixel.
        if (!ClipSegment(x0, y0, x1, y1, -1.0, a.w, a.h))
            continue;
        dc.DrawLine(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                    static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
    }
}

void DrawInfo(wxDC& dc, const Area& a, float time, int originIndex)
{
    const wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
    dc.SetFont(font);
    dc.SetDeviceOrigin(0, 0);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxString description = wxString::Format(_("Origin : Object %d"), originIndex);
    dc.DrawText(description, a.w - 150, a.h - 50);
    description = wxString::Format(_("Time : %e s"), static_cast<double>(time));
    dc.DrawText(description, a.w - 150, a.h - 25);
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
                const ViewSettings& settings)
{
    Area a;
    a.w = size.GetWidth();
    a.h = size.GetHeight();
    if (a.w <= 0 || a.h <= 0)
        return;
    // The centre in whole pixels, then as float for the mapping's sums.
    const int cx = a.w / 2, cy = a.h / 2;
    a.cx = static_cast<float>(cx);
    a.cy = static_cast<float>(cy);
    a.zoom = settings.zoom;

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

    const std::vector<int> left = DrawPixelLayers(dc, a, u, history, settings);
    DrawObject(dc, a, u, settings.systemOrigin, left);
    if (settings.showVectors)
        DrawVectors(dc, a, u, settings);
    if (settings.showInfo)
        DrawInfo(dc, a, u.GetAbsoluteTime(), settings.systemOrigin);

    dc.SetPen(wxNullPen);
    if (gc)
        gc->SetAntialiasMode(oldMode);
}
