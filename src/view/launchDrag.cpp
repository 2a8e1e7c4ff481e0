#include "launchDrag.h"

#include <wx/string.h>

#include <cmath>

#include "constants.h"

namespace
{
bool PositiveFinite(double v)
{
    return v > 0.0 && std::isfinite(v);
}
} // namespace

double LaunchDrag::CircularSpeed(double mass, double r)
{
    if (!PositiveFinite(mass) || !PositiveFinite(r))
        return 0.0;
    const double v = std::sqrt(pelastrum::kGravitationalConstant * mass / r);
    return std::isfinite(v) ? v : 0.0;
}

double LaunchDrag::SpeedPerPixel(float zoom, double mass, float dt)
{
    const double z = zoom;
    if (!PositiveFinite(z))
        return 0.0;
    // kReferencePx px from the origin is kReferencePx / zoom metres.
    const double circular = CircularSpeed(mass, kReferencePx / z);
    if (circular > 0.0)
        return circular / kReferencePx;
    const double perPixel = 1.0 / (z * kStepsPerArrow * static_cast<double>(dt));
    return PositiveFinite(perPixel) ? perPixel : 0.0;
}

bool LaunchDrag::Compute(const PlaneMapping& m, const PlaneMapping::Origin& o,
                         const ViewOrigin::State& origin, float dt, int pressX, int pressY,
                         int pointerX, int pointerY, Launch& out)
{
    double x, y;
    if (!m.WorldOf(o, pressX, pressY, x, y))
        return false;
    const double perPixel = SpeedPerPixel(m.Zoom(), origin.mass, dt);
    if (perPixel <= 0.0)
        return false;
    // Screen y grows downward, world y upward.
    const double vx = origin.vx + perPixel * (pointerX - pressX);
    const double vy = origin.vy - perPixel * (pointerY - pressY);
    Launch l;
    l.x = static_cast<float>(x);
    l.y = static_cast<float>(y);
    l.vx = static_cast<float>(vx);
    l.vy = static_cast<float>(vy);
    if (!std::isfinite(l.vx) || !std::isfinite(l.vy))
        return false;
    const double circular = CircularSpeed(origin.mass, std::hypot(x - origin.x, y - origin.y));
    const double circlePx = circular / perPixel;
    l.circlePx = std::isfinite(circlePx) ? circlePx : 0.0;
    out = l;
    return true;
}

float LaunchDrag::AsTyped(float v)
{
    double read = 0.0;
    wxString::Format("%e", static_cast<double>(v)).ToDouble(&read);
    return static_cast<float>(read);
}

systeme LaunchDrag::BodyOf(const Launch& launch, float mass, float radius)
{
    return systeme(AsTyped(launch.x), AsTyped(launch.y), AsTyped(launch.vx), AsTyped(launch.vy),
                   AsTyped(mass), AsTyped(radius));
}
