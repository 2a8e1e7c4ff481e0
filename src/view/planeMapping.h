#ifndef PELASTRUM_PLANEMAPPING_H
#define PELASTRUM_PLANEMAPPING_H

// Plain arithmetic on model values only: no toolkit GUI header may be
// included here (the library is compiled without the GUI).

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "systeme.h"
#include "univArray.h"
#include "univers.h"
#include "viewOrigin.h"

/// World metres to device pixels for one drawing area: the origin (a body, or
/// the centre of mass: ViewOrigin) of each universe state sits at the area's
/// centre, x grows to the right and y
/// upward, positions and radii are scaled by the zoom (px/m) and truncated
/// toward zero. Also decides what lies too far outside the area to draw.
///
/// Pixel arithmetic is float products and sums (their rounding decides which
/// pixel a body lands on); a value is converted to int only when it is finite
/// and below kIntSafe, so a far or non-finite position can never overflow, and
/// anything beyond is handled in double. Holds no reference to anything
/// passed in.
class PlaneMapping
{
public:
    /// Bound below which a float pixel value is converted to int: 2^30 px.
    static constexpr float kIntSafe = 1073741824.0f;
    /// A trail dot covers a box of this many pixels square around its body.
    static constexpr int kDotSize = 5;

    /// Device position, px, of the world origin for one universe state:
    /// (trunc(cx - Ox*zoom), trunc(Oy*zoom + cy)), where (Ox, Oy) is that
    /// state's origin (float, m). Held as double always, as int when small
    /// enough.
    struct Origin
    {
        double x = 0.0, y = 0.0; ///< px
        int ix = 0, iy = 0;      ///< px; valid only when small
        bool small = false;      ///< ix, iy valid and below kIntSafe in magnitude
    };

    /// A body as drawn: DrawEllipse(x - r, y - r, 2r, 2r), so its outline
    /// covers x - r to x + r and y - r to y + r. In device pixels, possibly far
    /// outside the area or beyond the int range.
    struct Disc
    {
        double x = 0.0, y = 0.0; ///< centre pixel
        double r = 0.0;          ///< radius, px, at least 3
    };

    /// A straight line between two device pixels, px.
    struct Segment
    {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };

    /// An area of width x height pixels (both above 0) mapped at pxPerMetre;
    /// its centre is (width / 2, height / 2) in whole pixels.
    PlaneMapping(int width, int height, float pxPerMetre);

    int Width() const { return w; }     ///< area width, px
    int Height() const { return h; }    ///< area height, px
    float Zoom() const { return zoom; } ///< scale, px/m

    /// The origin of state u around origin (ViewOrigin::Locate), its position
    /// narrowed to float. False when u has no such origin or the origin's
    /// pixel is not finite: such a state draws nothing.
    bool OriginOf(const univers& u, const ViewOrigin& origin, Origin& o) const;
    /// The origin of a state whose origin stands at (ox, oy) m. False when
    /// its pixel is not finite.
    bool OriginAt(float ox, float oy, Origin& o) const;

    /// World position (x, y), m, of device pixel (X, Y) around origin o: the
    /// inverse of PixelOf, in double. False, with x and y untouched, when
    /// either is not finite once narrowed to float (a zoom of 0 or infinity,
    /// an origin far beyond the int range).
    bool WorldOf(const Origin& o, double X, double Y, double& x, double& y) const;

    /// Centre pixel (X, Y) of body b around origin o: (ox + trunc(x*zoom),
    /// oy - trunc(y*zoom)). False when not finite; it may lie anywhere, far
    /// outside the area included.
    bool PixelOf(const Origin& o, const systeme& b, double& X, double& Y) const;

    /// Disc of body b around origin o; its radius is trunc(radius*zoom), never
    /// below 3 px so that a small body stays visible. False when the position
    /// or the scaled radius is not finite.
    bool DiscOf(const Origin& o, const systeme& b, Disc& d) const;

    /// Whether some pixel of d's outline box lies in the area.
    bool Touches(const Disc& d) const;

    /// Whether d's outline box reaches to within margin px of an edge of the
    /// area, or beyond it.
    bool NearEdge(const Disc& d, double margin) const;

    /// Whether d's outline box stays within limit px of the area's top-left
    /// corner on every side, so that its corners fit the toolkit's ints.
    static bool WithinLimit(const Disc& d, double limit);

    /// Whether the outline boxes of p and q meet.
    static bool Overlap(const Disc& p, const Disc& q);

    /// Top-left corner (x, y) of body b's trail dot box around origin o: the
    /// centre pixel less 2 on each axis. False, with x and y untouched, when
    /// the position is not finite or the box misses the area.
    bool DotBox(const Origin& o, const systeme& b, int& x, int& y) const
    {
        const float px = b.GetX() * zoom;
        const float py = b.GetY() * zoom;
        int bx, by;
        if (o.small && std::fabs(px) < kIntSafe && std::fabs(py) < kIntSafe)
        {
            // Both terms below 2^30: the sums fit an int.
            bx = o.ix + static_cast<int>(px) - 2;
            by = o.iy - static_cast<int>(py) - 2;
        }
        else if (!FarDotBox(o, px, py, bx, by))
        {
            return false;
        }
        if (bx <= -kDotSize || by <= -kDotSize || bx >= w || by >= h)
            return false;
        x = bx;
        y = by;
        return true;
    }

    /// Walks every snapshot's trail dots, oldest snapshot first and in body
    /// order within a snapshot, and calls sink.Dot(x, y, index, body) for each
    /// dot whose box touches the area, (x, y) being its top-left corner, px.
    /// Each snapshot is placed around its own origin (its own centre of mass
    /// when origin is one); snapshots without one are passed over. Only the
    /// snapshots from first up to (not including) last are walked; last is
    /// cut to the history's count.
    template <class Sink>
    void ForEachDot(const univArray& history, const ViewOrigin& origin, Sink& sink,
                    std::size_t first = 0, std::size_t last = static_cast<std::size_t>(-1)) const
    {
        last = std::min(last, history.GetCount());
        for (std::size_t s = first; s < last; ++s)
        {
            const univers& snapshot = history[s];
            Origin o;
            if (!OriginOf(snapshot, origin, o))
                continue;
            const int n = snapshot.GetSystemNumber();
            for (int i = 0; i < n; ++i)
            {
                const systeme b = snapshot.GetSystem(i);
                int x, y;
                if (DotBox(o, b, x, y))
                    sink.Dot(x, y, i, b);
            }
        }
    }

    /// Body b's velocity as a line from its centre pixel, vectorzoom px per
    /// m/s, y upward like positions, clipped to the area with one pixel of
    /// margin on every side (the toolkit leaves out a line's last pixel).
    /// False when it is not finite or nothing of it is left.
    bool VelocitySegment(const Origin& o, const systeme& b, float vectorzoom, Segment& s) const;

    /// Clips s to the box [lo, hiX] x [lo, hiY] (Liang-Barsky). False, with s
    /// unspecified, when nothing of it is inside.
    static bool ClipSegment(Segment& s, double lo, double hiX, double hiY);

private:
    // DotBox for a position or origin at or beyond kIntSafe, or not finite:
    // worked in double, and converted only when the box touches the area.
    bool FarDotBox(const Origin& o, float px, float py, int& x, int& y) const;
    // (ox + trunc(px), oy - trunc(py)) for a scaled position; false when not
    // finite.
    static bool PixelOfScaled(const Origin& o, float px, float py, double& X, double& Y);

    int w, h;   // area, px
    float cx;   // centre w / 2 (integer division), px
    float cy;   // centre h / 2, px
    float zoom; // px per m
};

#endif // PELASTRUM_PLANEMAPPING_H
