#include "planeMapping.h"

#include <algorithm>

namespace
{
// Half of n pixels rounded down to a whole pixel, then as float for the
// mapping's sums.
float WholeHalf(int n)
{
    const int half = n / 2;
    return static_cast<float>(half);
}
} // namespace

PlaneMapping::PlaneMapping(int width, int height, float pxPerMetre, double panMetresX,
                           double panMetresY)
    : w(width), h(height), cx(WholeHalf(width)), cy(WholeHalf(height)), zoom(pxPerMetre),
      panX(panMetresX), panY(panMetresY)
{
}

bool PlaneMapping::OriginOf(const univers& u, const ViewOrigin& origin, Origin& o) const
{
    ViewOrigin::State s;
    if (!origin.Locate(u, s))
        return false;
    // A body's position comes back exactly, a centre of mass in double.
    return OriginAt(s.x, s.y, o);
}

bool PlaneMapping::OriginAt(double ox, double oy, Origin& o) const
{
    const double wx = ox + panX;
    const double wy = oy + panY;
    if (!std::isfinite(wx) || !std::isfinite(wy))
        return false;
    o.ox = ox;
    o.oy = oy;
    o.wx = wx;
    o.wy = wy;
    o.x = cx;
    o.y = cy;
    o.ix = static_cast<int>(cx);
    o.iy = static_cast<int>(cy);
    return true;
}

bool PlaneMapping::WorldOf(const Origin& o, double X, double Y, double& x, double& y) const
{
    const double z = zoom;
    const double wx = o.wx + (X - o.x) / z;
    const double wy = o.wy + (o.y - Y) / z;
    if (!std::isfinite(static_cast<float>(wx)) || !std::isfinite(static_cast<float>(wy)))
        return false;
    x = wx;
    y = wy;
    return true;
}

bool PlaneMapping::PlaceAt(const Origin& o, int X, int Y, double& x, double& y) const
{
    const double dx = X - o.ix, dy = Y - o.iy;
    return WorldOf(o, X + (dx < 0 ? -0.5 : 0.5), Y + (dy < 0 ? -0.5 : 0.5), x, y);
}

bool PlaneMapping::PixelOfScaled(const Origin& o, float px, float py, double& X, double& Y)
{
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    X = o.x + std::trunc(static_cast<double>(px));
    Y = o.y - std::trunc(static_cast<double>(py));
    return true;
}

bool PlaneMapping::PixelOf(const Origin& o, const systeme& b, double& X, double& Y) const
{
    return PixelOfScaled(o, Relative(b.GetX(), o.wx) * zoom, Relative(b.GetY(), o.wy) * zoom, X, Y);
}

bool PlaneMapping::DiscOf(const Origin& o, const systeme& b, Disc& d) const
{
    if (!PixelOf(o, b, d.x, d.y))
        return false;
    const float rf = b.GetRadius() * zoom;
    if (!std::isfinite(rf))
        return false;
    d.r = std::max(std::trunc(static_cast<double>(rf)), 3.0);
    return true;
}

bool PlaneMapping::Touches(const Disc& d) const
{
    return d.x + d.r >= 0 && d.y + d.r >= 0 && d.x - d.r <= w - 1 && d.y - d.r <= h - 1;
}

bool PlaneMapping::NearEdge(const Disc& d, double margin) const
{
    return d.x - d.r - margin < 0 || d.y - d.r - margin < 0 || d.x + d.r + margin > w - 1 ||
           d.y + d.r + margin > h - 1;
}

bool PlaneMapping::WithinLimit(const Disc& d, double limit)
{
    return d.x - d.r >= -limit && d.y - d.r >= -limit && d.x + d.r <= limit && d.y + d.r <= limit;
}

bool PlaneMapping::Overlap(const Disc& p, const Disc& q)
{
    return std::fabs(p.x - q.x) <= p.r + q.r && std::fabs(p.y - q.y) <= p.r + q.r;
}

bool PlaneMapping::FarDotBox(const Origin& o, float px, float py, int& x, int& y) const
{
    double X, Y;
    if (!PixelOfScaled(o, px, py, X, Y))
        return false;
    // The box spans X - 2 to X + 2: only one that touches the area is
    // converted, and its corner is then near the area, well within int.
    if (X + 2 < 0 || Y + 2 < 0 || X - 2 >= w || Y - 2 >= h)
        return false;
    x = static_cast<int>(X) - 2;
    y = static_cast<int>(Y) - 2;
    return true;
}

bool PlaneMapping::VelocitySegment(const Origin& o, const systeme& b, float vectorzoom,
                                   Segment& s) const
{
    double X, Y;
    if (!PixelOf(o, b, X, Y))
        return false;
    const float vx = b.GetVx() * vectorzoom;
    const float vy = b.GetVy() * vectorzoom;
    if (!std::isfinite(vx) || !std::isfinite(vy))
        return false;
    s.x0 = X;
    s.y0 = Y;
    s.x1 = X + std::trunc(static_cast<double>(vx));
    s.y1 = Y - std::trunc(static_cast<double>(vy));
    return ClipSegment(s, -1.0, w, h);
}

bool PlaneMapping::ClipSegment(Segment& s, double lo, double hiX, double hiY)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - lo, hiX - s.x0, s.y0 - lo, hiY - s.y0};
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
    const double sx = s.x0, sy = s.y0;
    s.x0 = sx + t0 * dx;
    s.y0 = sy + t0 * dy;
    s.x1 = sx + t1 * dx;
    s.y1 = sy + t1 * dy;
    return true;
}
