#include "velocityArrows.h"

#include <cmath>

#include "launchDrag.h"

double VelocityArrows::PixelsPerSpeed(float zoom, double originMass, float dt)
{
    const double perPixel = LaunchDrag::SpeedPerPixel(zoom, originMass, dt);
    return perPixel > 0.0 ? 1.0 / perPixel : 0.0;
}

bool VelocityArrows::ArrowOf(const PlaneMapping& m, const PlaneMapping::Origin& o,
                             const ViewOrigin::State& state, const systeme& b, double scale,
                             PlaneMapping::Segment& s)
{
    double X, Y;
    if (!m.PixelOf(o, b, X, Y))
        return false;
    // Screen y grows downward, world y upward.
    const double dx = (b.GetVx() - state.vx) * scale;
    const double dy = (b.GetVy() - state.vy) * scale;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    s = PlaneMapping::Segment{X, Y, X + dx, Y - dy};
    return true;
}

int VelocityArrows::HeadAt(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                           double scale, int px, int py)
{
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    if (scale <= 0.0 || !origin.Locate(u, state) || !m.OriginOf(u, origin, o))
        return -1;
    for (int i = u.GetSystemNumber() - 1; i >= 0; --i)
    {
        PlaneMapping::Segment s;
        if (!ArrowOf(m, o, state, u.GetSystem(i), scale, s))
            continue;
        // An arrow too short to show has no head to take.
        if (std::hypot(s.x1 - s.x0, s.y1 - s.y0) < 1.0)
            continue;
        if (std::hypot(px - s.x1, py - s.y1) <= kHeadReach)
            return i;
    }
    return -1;
}

bool VelocityArrows::VelocityTo(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                                double scale, int index, int px, int py, double& vx, double& vy)
{
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    if (scale <= 0.0 || index < 0 || index >= u.GetSystemNumber() || !origin.Locate(u, state) ||
        !m.OriginOf(u, origin, o))
        return false;
    double X, Y;
    if (!m.PixelOf(o, u.GetSystem(index), X, Y))
        return false;
    const double x = state.vx + (px - X) / scale;
    const double y = state.vy + (Y - py) / scale;
    if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y)))
        return false;
    vx = x;
    vy = y;
    return true;
}
