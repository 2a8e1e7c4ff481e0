/*
 * Turns the bodies' pulls into screen arrows in two steps: the forces come first, then each is
 * scaled against the largest and mapped to pixels. Pulls and bodies are paired by index alone, so
 * both must come from the same state.
 */
#include "gravityArrows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "gravityPull.h"

double GravityArrows::LongestPx(const PlaneMapping& m)
{
    return std::min(m.Width(), m.Height()) / 4.0;
}

double GravityArrows::LengthOf(double force, double largest, double longest)
{
    // Written as negated comparisons so that NaN is caught too.
    if (!(force > 0.0) || !(largest > 0.0) || !std::isfinite(force) || !std::isfinite(largest))
        return 0.0;
    // With longest 150, a force a thousandth of largest gives 150 * (1 - 3/6) = 75 px.
    const double length = longest * (1.0 + std::log10(force / largest) / kDecades);
    return length > 0.0 ? length : 0.0;
}

std::vector<GravityPull> GravityArrows::PullsOf(const univers& u)
{
    return u.GetSystemNumber() > kMaxBodies ? std::vector<GravityPull>() : GravityPull::OnEach(u);
}

bool GravityArrows::ArrowsOf(const PlaneMapping& m, const univers& u, const ViewOrigin& origin,
                             const std::vector<GravityPull>& pulls, std::vector<Arrow>& out)
{
    out.clear();
    PlaneMapping::Origin o;
    if (u.GetSystemNumber() > kMaxBodies ||
        pulls.size() != static_cast<std::size_t>(u.GetSystemNumber()) || !m.OriginOf(u, origin, o))
        return false;
    double largest = 0.0;
    // An infinite force let in here would make LengthOf return 0 for every body.
    for (const GravityPull& p : pulls)
        if (std::isfinite(p.Force()))
            largest = std::max(largest, p.Force());
    const double longest = LongestPx(m);
    for (std::size_t i = 0; i < pulls.size(); ++i)
    {
        const double force = pulls[i].Force();
        const double length = LengthOf(force, largest, longest);
        double X, Y;
        const int body = static_cast<int>(i);
        // Passing the length test means force is positive and finite, so the divisions below are
        // sound.
        if (length < 1.0 || !m.PixelOf(o, u.GetSystem(body), X, Y))
            continue;
        // Screen y grows downward, world y upward.
        const double ux = pulls[i].fx / force, uy = pulls[i].fy / force;
        out.push_back(Arrow{body, PlaneMapping::Segment{X, Y, X + length * ux, Y - length * uy}});
    }
    return true;
}
