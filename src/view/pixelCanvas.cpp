#include "pixelCanvas.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/rawbmp.h>

#include "dotRows.h"
#include "pairWorker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace
{
using PixelFormat = wxNativePixelFormat;
static_assert(PixelFormat::BitsPerPixel == 24, "three bytes per pixel expected");
constexpr int kBytesPerPixel = 3;

// First byte of pixel (x, y) of rows starting at base, stride bytes apart;
// the pixel must lie in the area.
unsigned char* PixelAt(unsigned char* base, int stride, int x, int y)
{
    return base + std::ptrdiff_t{y} * stride + std::ptrdiff_t{x} * kBytesPerPixel;
}

std::size_t Bytes(int pixels)
{
    return static_cast<std::size_t>(pixels) * kBytesPerPixel;
}

// A layer pixel no dot has been drawn on: a colour's fourth byte is zero.
constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

// One pixel of b's colour: its three bytes in the bitmap's order, then a
// zero byte.
std::uint32_t PixelOfColour(const systeme& b)
{
    unsigned char bytes[sizeof(std::uint32_t)] = {};
    bytes[PixelFormat::RED] = b.GetRed();
    bytes[PixelFormat::GREEN] = b.GetGreen();
    bytes[PixelFormat::BLUE] = b.GetBlue();
    std::uint32_t pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

using dotrows::ForEachDotRow;

// Writes trail dots straight into a canvas's rows, as the sink of
// PlaneMapping::ForEachDot. Millions of dots make this the costliest part of
// a frame, and its stores the costliest part of a dot: each row of a dot is
// two overlapping 8-byte stores of words made in registers (the 15 bytes of
// five pixels repeat every 3 bytes, so bytes 7-14 equal bytes 1-8).
class TrailDots
{
public:
    TrailDots(unsigned char* pixels, int rowStride, int width, int height)
        : base(pixels), stride(rowStride), w(width), h(height)
    {
    }

    // The dot whose box starts at (x, y), in the colour of b.
    void Dot(int x, int y, int /*index*/, const systeme& b)
    {
        std::uint64_t low, high; // bytes 0-7 and 7-14 of five pixels of the colour
        Words(PixelOfColour(b), low, high);
        ForEachDotRow(x, y, w, h, [&](int x0, int y0, int count) {
            unsigned char* p = PixelAt(base, stride, x0, y0);
            if (count == 5)
            {
                std::memcpy(p, &low, sizeof low);
                std::memcpy(p + 7, &high, sizeof high);
            }
            else if (count == 3)
            {
                std::memcpy(p, &low, sizeof low);
                std::memcpy(p + 1, &high, sizeof high);
            }
            else
            {
                unsigned char bytes[16];
                std::memcpy(bytes, &low, sizeof low);
                std::memcpy(bytes + 7, &high, sizeof high);
                std::memcpy(p, bytes, Bytes(count));
            }
        });
    }

private:
    static void Words(std::uint32_t pixel, std::uint64_t& low, std::uint64_t& high)
    {
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
        {
            // Byte k of a word is bits 8k to 8k + 7.
            const std::uint64_t v = pixel;
            low = v | v << 24 | v << 48;
            high = v >> 8 | v << 16 | v << 40;
        }
        else
        {
            unsigned char bytes[18];
            for (int k = 0; k < 18; k += kBytesPerPixel)
                std::memcpy(bytes + k, &pixel, kBytesPerPixel);
            std::memcpy(&low, bytes, sizeof low);
            std::memcpy(&high, bytes + 7, sizeof high);
        }
    }

    unsigned char* base; // first byte of the top row; not owned
    int stride;          // bytes from one row to the next
    int w, h;            // px
};

// Writes trail dots into a layer of whole 32-bit pixels (PixelOfColour),
// w per row, that starts all kEmpty: the later snapshots' dots, drawn on the
// second thread while the first draws the earlier ones into the canvas. Laid
// over the canvas afterwards, the layer gives the pixels that drawing every
// dot in order would give.
class LayerDots
{
public:
    LayerDots(std::uint32_t* pixels, int width, int height) : layer(pixels), w(width), h(height) {}

    void Dot(int x, int y, int /*index*/, const systeme& b)
    {
        const std::uint32_t pixel = PixelOfColour(b);
        const std::uint64_t two = std::uint64_t{pixel} * 0x100000001u; // two pixels
        ForEachDotRow(x, y, w, h, [&](int x0, int y0, int count) {
            std::uint32_t* p = layer + std::ptrdiff_t{y0} * w + x0;
            for (; count >= 2; count -= 2, p += 2)
                std::memcpy(p, &two, sizeof two);
            if (count == 1)
                *p = pixel;
        });
    }

private:
    std::uint32_t* layer; // not owned
    int w, h;             // px
};

// What DrawEllipse(x, y, 2r, 2r) with a 1-pixel pen paints without
// anti-aliasing onto a bitmap of some size, as runs of outline and fill
// pixels, row by row. Made by letting the toolkit draw it once, so stamped
// bodies are its exact pixels.
struct DiscMask
{
    struct Run
    {
        int y, x, length; // from the bitmap's top-left corner, px
        bool outline;     // pen pixels, else brush pixels
    };
    bool ok = false;
    std::vector<Run> runs;
    int widest = 0; // the longest run, px
};

// Where a disc of radius r is drawn for its mask: its outline box starts at
// (x, y) in a width x height bitmap, px.
struct DiscPlace
{
    int r, x, y, width, height;
    bool operator<(const DiscPlace& o) const
    {
        return std::tie(r, x, y, width, height) < std::tie(o.r, o.x, o.y, o.width, o.height);
    }
};

// The toolkit's disc placed so: black outline, red fill, on white.
wxImage DrawnDisc(const DiscPlace& p)
{
    wxBitmap bmp(p.width, p.height, 24);
    {
        wxMemoryDC dc(bmp);
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(*wxWHITE, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(0, 0, p.width, p.height);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(*wxRED, wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(p.x, p.y, 2 * p.r, 2 * p.r);
    }
    return bmp.ConvertToImage();
}

enum class Ink
{
    None,    // white: untouched
    Outline, // black: pen
    Fill,    // red: brush
    Blended  // anything else: not a crisp disc
};

Ink InkAt(const wxImage& img, int x, int y)
{
    const unsigned char red = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
    if (red == 255 && g == 255 && b == 255)
        return Ink::None;
    if (red == 0 && g == 0 && b == 0)
        return Ink::Outline;
    if (red == 255 && g == 0 && b == 0)
        return Ink::Fill;
    return Ink::Blended;
}

// Appends the outline and fill runs of row y of img. False when a pixel of
// it is blended.
bool AppendRuns(const wxImage& img, int y, std::vector<DiscMask::Run>& runs)
{
    const int size = img.GetWidth();
    int x = 0;
    while (x < size)
    {
        const Ink ink = InkAt(img, x, y);
        if (ink == Ink::Blended)
            return false;
        int end = x + 1;
        while (end < size && InkAt(img, end, y) == ink)
            ++end;
        if (ink != Ink::None)
            runs.push_back(DiscMask::Run{y, x, end - x, ink == Ink::Outline});
        x = end;
    }
    return true;
}

DiscMask MakeDiscMask(const DiscPlace& p)
{
    DiscMask mask;
    const wxImage img = DrawnDisc(p);
    if (!img.IsOk())
        return mask;
    for (int y = 0; y < img.GetHeight(); ++y)
        if (!AppendRuns(img, y, mask.runs))
            return DiscMask(); // do not stamp this disc
    for (const DiscMask::Run& run : mask.runs)
        mask.widest = std::max(mask.widest, run.length);
    mask.ok = true;
    return mask;
}

// The mask of radius r (3 to kMaxStampRadius) in a (2r + 1)-pixel square,
// made on first use: a disc the context does not cut. Plain data, so it may
// outlive the toolkit.
const DiscMask& DiscMaskFor(int r)
{
    static std::vector<DiscMask> masks(PixelCanvas::kMaxStampRadius + 1);
    static std::vector<bool> made(PixelCanvas::kMaxStampRadius + 1, false);
    if (!made[static_cast<std::size_t>(r)])
    {
        const int size = 2 * r + 1;
        masks[static_cast<std::size_t>(r)] = MakeDiscMask(DiscPlace{r, 0, 0, size, size});
        made[static_cast<std::size_t>(r)] = true;
    }
    return masks[static_cast<std::size_t>(r)];
}

// Masks of discs near an edge of the context, each drawn by the toolkit
// against the same edges at the same distances (the bitmap's edges standing
// for the context's), made on first use. A radius has about 2r + 2 *
// kClipMargin places along an edge and the square of that at a corner, so a
// frame's edges take few of them; when the masks kept hold too many runs,
// all are let go and made again as they are needed.
const DiscMask& CutDiscMaskFor(const DiscPlace& p)
{
    constexpr std::size_t kMaxRuns = std::size_t{1} << 20; // about 16 MB of runs
    static std::map<DiscPlace, DiscMask> masks;
    static std::size_t runs = 0; // in all the masks kept
    const auto found = masks.find(p);
    if (found != masks.end())
        return found->second;
    DiscMask mask = MakeDiscMask(p);
    if (runs + mask.runs.size() > kMaxRuns)
    {
        masks.clear();
        runs = 0;
    }
    runs += mask.runs.size();
    return masks.emplace(p, std::move(mask)).first->second;
}

// The rows of an area: the first byte of the top row (not owned), the bytes
// from one row to the next, the size in px.
struct Rows
{
    unsigned char* base;
    int stride, w, h;
};

// Stamps the runs of mask, in b's colour (fill) and black (outline), with
// the mask's bitmap at (x, y) in the area, clipped to it. fillRow and
// blackRow are scratch rows, grown as needed. False when the mask is not ok.
bool StampMask(const DiscMask& mask, int x, int y, const systeme& b, const Rows& area,
               std::vector<unsigned char>& fillRow, std::vector<unsigned char>& blackRow)
{
    if (!mask.ok)
        return false;
    const std::size_t length = Bytes(mask.widest);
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
        if (yy < 0 || yy >= area.h)
            continue;
        const int first = std::max(x + run.x, 0);
        const int last = std::min(x + run.x + run.length - 1, area.w - 1);
        if (first > last)
            continue;
        std::memcpy(PixelAt(area.base, area.stride, first, yy),
                    run.outline ? blackRow.data() : fillRow.data(), Bytes(last - first + 1));
    }
    return true;
}

// A polygon made of one span per row, [x0, x1] on row iy covering the pixel
// squares x0 to x1 + 1 and iy to iy + 1: down the left edges, back up the
// right ones.
class RowSpanPolygon
{
public:
    void Add(int x0, int x1, int iy)
    {
        left.emplace_back(x0, iy);
        left.emplace_back(x0, iy + 1);
        right.emplace_back(x1 + 1, iy);
        right.emplace_back(x1 + 1, iy + 1);
    }

    // Fills the polygon in colour c with the pen already transparent.
    void Fill(wxDC& dc, const wxColour& c)
    {
        if (left.empty())
            return;
        left.insert(left.end(), right.rbegin(), right.rend());
        dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID));
        dc.DrawPolygon(static_cast<int>(left.size()), left.data());
    }

private:
    std::vector<wxPoint> left, right;
};
} // namespace

PixelCanvas::PixelCanvas(unsigned char* pixels, int rowStride, int width, int height)
    : base(pixels), stride(rowStride), w(width), h(height), clipW(width), clipH(height)
{
}

void PixelCanvas::ClipToContext(int width, int height)
{
    clipW = width;
    clipH = height;
}

void PixelCanvas::FillWhite()
{
    for (int y = 0; y < h; ++y) // every channel 255
        std::memset(PixelAt(base, stride, 0, y), 0xFF, Bytes(w));
}

void PixelCanvas::DrawTrails(const PlaneMapping& m, const univArray& history,
                             const ViewOrigin& origin, PairWorker* worker)
{
    std::size_t dots = 0;
    const std::size_t half = dotrows::HalfOfDots(history, dots);
    const PairWorker::Lease lease(worker, dots >= dotrows::kDotsWorthSharing);
    if (!lease.Held())
    {
        TrailDots direct(base, stride, w, h);
        m.ForEachDot(history, origin, direct);
        return;
    }
    // Reading the snapshots costs as much as writing the dots, so each thread
    // takes half of the snapshots rather than half of the rows.
    layer.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kEmpty);
    lease.RunBoth(
        [&] {
            TrailDots direct(base, stride, w, h);
            m.ForEachDot(history, origin, direct, 0, half);
        },
        [&] {
            LayerDots later(layer.data(), w, h);
            m.ForEachDot(history, origin, later, half);
        });
    for (int y = 0; y < h; ++y)
    {
        const std::uint32_t* from = layer.data() + std::ptrdiff_t{y} * w;
        for (int x = 0; x < w; ++x)
            if (from[x] != kEmpty)
                std::memcpy(PixelAt(base, stride, x, y), &from[x], kBytesPerPixel);
    }
}

bool PixelCanvas::StampDisc(int x, int y, int r, const systeme& b)
{
    const int size = 2 * r + 1;
    if (x - kClipMargin >= 0 && y - kClipMargin >= 0 && x + size + kClipMargin <= clipW &&
        y + size + kClipMargin <= clipH)
        return StampMask(DiscMaskFor(r), x, y, b, Rows{base, stride, w, h}, fillRow, blackRow);
    // The part of the context within kClipMargin of the outline box: the
    // mask's bitmap, whose edges fall on the context's where it is cut.
    const int left = std::max(x - kClipMargin, 0), top = std::max(y - kClipMargin, 0);
    const int right = std::min(x + size + kClipMargin, clipW);
    const int bottom = std::min(y + size + kClipMargin, clipH);
    if (left >= right || top >= bottom)
        return true; // wholly beyond the context: it would draw nothing
    return StampMask(CutDiscMaskFor(DiscPlace{r, x - left, y - top, right - left, bottom - top}),
                     left, top, b, Rows{base, stride, w, h}, fillRow, blackRow);
}

void PixelCanvas::DrawLargeDisc(wxDC& dc, int w, int h, double X, double Y, double r,
                                const wxColour& fill)
{
    const double outer = r + 0.5, inner = r - 0.5;
    // Rows the disc covers, clamped to the area before any int conversion.
    const double top = std::max(0.0, std::ceil(Y - outer));
    const double bottom = std::min(static_cast<double>(h - 1), std::floor(Y + outer));
    if (top > bottom)
        return;
    const double maxX = static_cast<double>(w - 1);
    RowSpanPolygon outline, inside;
    for (int iy = static_cast<int>(top); iy <= static_cast<int>(bottom); ++iy)
    {
        const double d = std::fabs(static_cast<double>(iy) - Y);
        // Half-widths as sqrt((R - d)(R + d)): no cancellation for huge R.
        const double ho = std::sqrt((outer - d) * (outer + d));
        const double x0 = std::max(0.0, std::ceil(X - ho));
        const double x1 = std::min(maxX, std::floor(X + ho));
        if (x0 <= x1)
            outline.Add(static_cast<int>(x0), static_cast<int>(x1), iy);
        if (d >= inner)
            continue;
        const double hi = std::sqrt((inner - d) * (inner + d));
        const double f0 = std::max(0.0, std::floor(X - hi) + 1.0);
        const double f1 = std::min(maxX, std::ceil(X + hi) - 1.0);
        if (f0 <= f1)
            inside.Add(static_cast<int>(f0), static_cast<int>(f1), iy);
    }
    const wxPen oldPen = dc.GetPen();
    dc.SetPen(*wxTRANSPARENT_PEN);
    outline.Fill(dc, *wxBLACK);
    inside.Fill(dc, fill);
    dc.SetPen(oldPen);
}
