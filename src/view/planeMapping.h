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

/// World metres to device pixels for one drawing area: the view's centre
/// (the origin of each universe state, a body or the centre of mass:
/// ViewOrigin, moved by the pan) sits at the area's centre pixel, x grows to
/// the right and y upward, positions and radii are scaled by the zoom (px/m)
/// and truncated toward zero.
///
/// A position is first taken relative to the view's centre in double, then
/// narrowed to float and scaled in float (that product's rounding decides
/// which pixel a body lands on): the origin itself is always on the centre
/// pixel, at any zoom and however far from the world's zero it is, and with
/// the origin at the world's zero and no pan this is the float product of the
/// position itself. A value is converted to int only when it is finite and
/// below kIntSafe, so a far or non-finite position can never overflow, and
/// anything beyond is handled in double. Holds no reference to anything
/// passed in.
class PlaneMapping
{
public:
    /// Bound below which a float pixel value is converted to int: 2^30 px.
    static constexpr float kIntSafe = 1073741824.0f;
    /// A trail dot covers a box of this many pixels square around its body.
    static constexpr int kDotSize = 5;

    /// Where one universe state's view is centred: the world point drawn on
    /// the area's centre pixel (cx, cy).
    struct Origin
    {
        double ox = 0.0, oy = 0.0; ///< the state's origin, m
        double wx = 0.0, wy = 0.0; ///< the point on the centre pixel: the origin plus the pan, m
        double x = 0.0, y = 0.0;   ///< the centre pixel, px
        int ix = 0, iy = 0;        ///< the centre pixel as int, px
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
    /// its centre is (width / 2, height / 2) in whole pixels and shows the
    /// point (panX, panY) m from each state's origin.
    PlaneMapping(int width, int height, float pxPerMetre, double panX = 0.0, double panY = 0.0);

    int Width() const { return w; }      ///< area width, px
    int Height() const { return h; }     ///< area height, px
    float Zoom() const { return zoom; }  ///< scale, px/m
    double PanX() const { return panX; } ///< the centre's offset from the origin, m
    double PanY() const { return panY; } ///< m, upward

    /// The origin of state u around origin (ViewOrigin::Locate). False when
    /// u has no such origin or it is not finite: such a state draws nothing.
    bool OriginOf(const univers& u, const ViewOrigin& origin, Origin& o) const;
    /// The origin of a state whose origin stands at (ox, oy) m. False when
    /// it, or the point on the centre pixel, is not finite.
    bool OriginAt(double ox, double oy, Origin& o) const;

    /// World position (x, y), m, of device pixel (X, Y) around origin o: the
    /// inverse of PixelOf, in double. False, with x and y untouched, when
    /// either is not finite once narrowed to float (a zoom of 0 or infinity).
    bool WorldOf(const Origin& o, double X, double Y, double& x, double& y) const;

    /// World position (x, y), m, a body must have to be drawn on pixel (X, Y)
    /// around origin o: WorldOf half a pixel on from the centre, away from
    /// it, so that truncation lands on (X, Y). False as WorldOf.
    bool PlaceAt(const Origin& o, int X, int Y, double& x, double& y) const;

    /// Centre pixel (X, Y) of body b around origin o: (cx + trunc(dx*zoom),
    /// cy - trunc(dy*zoom)), where (dx, dy) is b's position less o's centre
    /// point, worked in double and narrowed to float. False when not finite;
    /// it may lie anywhere, far outside the area included.
    bool PixelOf(const Origin& o, const systeme& b, double& X, double& Y) const;
    /// The pixel of the point (x, y) m from o's origin (a preview path's
    /// point), unrounded, px.
    void PointPixel(const Origin& o, double x, double y, double& X, double& Y) const
    {
        X = o.x + (x - panX) * zoom;
        Y = o.y - (y - panY) * zoom;
    }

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
        const float px = Relative(b.GetX(), o.wx) * zoom;
        const float py = Relative(b.GetY(), o.wy) * zoom;
        int bx, by;
        if (std::fabs(px) < kIntSafe && std::fabs(py) < kIntSafe)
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
    // Position v (m) less the centre point c, in double, narrowed to float.
    static float Relative(float v, double c)
    {
        return static_cast<float>(static_cast<double>(v) - c);
    }
    // DotBox for a position or origin at or beyond kIntSafe, or not finite:
    // worked in double, and converted only when the box touches the area.
    bool FarDotBox(const Origin& o, float px, float py, int& x, int& y) const;
    // (cx + trunc(px), cy - trunc(py)) for a scaled relative position; false
    // when not finite.
    static bool PixelOfScaled(const Origin& o, float px, float py, double& X, double& Y);

    int w, h;          // area, px
    float cx;          // centre w / 2 (integer division), px
    float cy;          // centre h / 2, px
    float zoom;        // px per m
    double panX, panY; // the centre's offset from each state's origin, m
};

#endif // PELASTRUM_PLANEMAPPING_H
