#include "predictedPaths.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "orbitFigures.h"
#include "rangeGuard.h"

namespace
{
// Appends to each path still short of its own length (ticks, one a path)
// its body's place relative to the origin in state u, reached after tick
// ticks. False when u has no origin, a place is not finite or no path wants
// another point.
bool Record(const univers& u, const ViewOrigin& origin, const std::vector<int>& ticks, int tick,
            PredictedPaths& paths)
{
    ViewOrigin::State o;
    if (!origin.Locate(u, o))
        return false;
    bool any = false;
    for (std::size_t k = 0; k < paths.size(); ++k)
    {
        if (tick > ticks[k])
            continue;
        const systeme b = u.GetSystem(paths[k].body);
        const PreviewPath::Point p{static_cast<double>(b.GetX()) - o.x,
                                   static_cast<double>(b.GetY()) - o.y};
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
        paths[k].points.push_back(p);
        any = true;
    }
    return any;
}
} // namespace

std::vector<int> PathPrediction::Chosen(const univers& u, const ViewOrigin& origin, int selected)
{
    const int n = u.GetSystemNumber();
    // The body drawn at the centre: its path relative to itself is a point.
    const int centre = origin.OnCentreOfMass(u) ? -1 : (origin.centreOfMass ? 0 : origin.body);
    if (selected >= 0)
    {
        if (selected < n && selected != centre)
            return {selected};
        return {};
    }
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (i != centre)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&u](int a, int b) {
        return u.GetSystem(a).GetMass() > u.GetSystem(b).GetMass();
    });
    if (order.size() > static_cast<std::size_t>(kMaxPaths))
        order.resize(static_cast<std::size_t>(kMaxPaths));
    return order;
}

int PathPrediction::TicksFor(const univers& u, int body, float dt)
{
    const std::optional<OrbitFigures> orbit = OrbitOf(u.GetBodies(), body);
    const double step = std::fabs(static_cast<double>(dt));
    if (!orbit || !orbit->bound || !(step > 0.0) || !std::isfinite(orbit->period))
        return kUnboundTicks;
    const double ticks = std::ceil(orbit->period / step);
    if (!(ticks < kMaxTicks))
        return kMaxTicks;
    return std::max(1, static_cast<int>(ticks));
}

PredictedPaths PathPrediction::Compute(univers u, const ViewOrigin& origin,
                                       const std::vector<int>& bodies, Stepper step, float dt,
                                       const Cancelled& cancelled)
{
    if (!step)
        step = [](univers& w, float s) { w.UpdateTime(s); };
    PredictedPaths paths;
    std::vector<int> ticks; // each path's own length
    const int n = u.GetSystemNumber();
    for (int i : bodies)
    {
        if (i < 0 || i >= n)
            continue;
        const systeme b = u.GetSystem(i);
        PredictedPath p;
        p.body = i;
        p.red = b.GetRed();
        p.green = b.GetGreen();
        p.blue = b.GetBlue();
        ticks.push_back(TicksFor(u, i, dt));
        p.points.reserve(static_cast<std::size_t>(ticks.back()) + 1);
        paths.push_back(std::move(p));
    }
    if (paths.empty())
        return paths;

    const int longest = *std::max_element(ticks.begin(), ticks.end());
    if (Record(u, origin, ticks, 0, paths))
        for (int tick = 1; tick <= longest; ++tick)
        {
            if (cancelled && cancelled())
                return {};
            step(u, dt);
            // A step that carries a body out of the range of numbers spreads
            // to the others at the next: every path ends there.
            if (!IsFinite(u) || !Record(u, origin, ticks, tick, paths))
                break;
        }
    if (cancelled && cancelled())
        return {};
    return paths;
}

void PathPrediction::PathColour(unsigned char& r, unsigned char& g, unsigned char& b)
{
    auto lighter = [](unsigned char c) { return static_cast<unsigned char>(c + (255 - c) / 2); };
    r = lighter(r);
    g = lighter(g);
    b = lighter(b);
}
