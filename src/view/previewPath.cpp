#include "previewPath.h"

#include <algorithm>
#include <cmath>
#include <numeric>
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

univers PreviewPath::Heaviest(const univers& universe, ViewOrigin& origin, int most)
{
    const int n = universe.GetSystemNumber();
    if (most < 1 || n <= most)
        return universe;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&universe](int a, int b) {
        return universe.GetSystem(a).GetMass() > universe.GetSystem(b).GetMass();
    });
    order.resize(static_cast<std::size_t>(most));
    // The body the view is centred on is stepped whatever it weighs.
    const int kept = origin.centreOfMass ? 0 : origin.body;
    if (kept >= 0 && kept < n && std::find(order.begin(), order.end(), kept) == order.end())
        order.back() = kept;
    std::sort(order.begin(), order.end());
    univers cut;
    for (int i : order)
        cut.AddSystem(universe.GetSystem(i));
    cut.SetAbsoluteTime(universe.GetAbsoluteTime());
    const auto at = std::find(order.begin(), order.end(), origin.body);
    if (!origin.centreOfMass && at != order.end())
        origin.body = static_cast<int>(at - order.begin());
    return cut;
}
