#include "previewPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rangeGuard.h"

PreviewPath::PreviewPath(univers universe, const systeme& body, const ViewOrigin& origin,
                         Stepper step, float dt)
    : u(std::move(universe)), index(u.GetSystemNumber()), from(origin), stepper(std::move(step)),
      deltat(dt)
{
    u.AddSystem(body);
    if (!stepper)
        stepper = [](univers& w, float s) { w.UpdateTime(s); };
}

bool PreviewPath::Here(Point& p) const
{
    ViewOrigin::State o;
    if (!from.Locate(u, o))
        return false;
    const systeme b = u.GetSystem(index);
    const Point here{static_cast<double>(b.GetX()) - o.x, static_cast<double>(b.GetY()) - o.y};
    if (!std::isfinite(here.x) || !std::isfinite(here.y))
        return false;
    p = here;
    return true;
}

bool PreviewPath::Step(Point& p)
{
    stepper(u, deltat);
    // A step that carries any body out of the range of numbers spreads to
    // the others at the next: the course ends there.
    return IsFinite(u) && Here(p);
}

std::vector<PreviewPath::Point> PreviewPath::Compute(const univers& universe, const systeme& body,
                                                     const ViewOrigin& origin, const Stepper& step,
                                                     float dt, int steps)
{
    std::vector<Point> points;
    PreviewPath path(universe, body, origin, step, dt);
    Point p;
    if (!path.Here(p))
        return points;
    points.push_back(p);
    const int n = std::clamp(steps, 1, kMaxSteps);
    for (int k = 0; k < n && path.Step(p); ++k)
        points.push_back(p);
    return points;
}
