#include "centreOfMass.h"

#include <cmath>

namespace
{
bool Counts(const systeme& b)
{
    return b.GetMass() != 0.0f && std::isfinite(b.GetMass()) && std::isfinite(b.GetX()) &&
           std::isfinite(b.GetY()) && std::isfinite(b.GetVx()) && std::isfinite(b.GetVy());
}
} // namespace

bool CentreOfMass::Find(const univers& u, CentreOfMass& c)
{
    // Products of two floats stay far inside the double range, and so do
    // sums of a few million of them.
    double m = 0.0, mx = 0.0, my = 0.0, mvx = 0.0, mvy = 0.0;
    bool any = false;
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        if (!Counts(b))
            continue;
        const double mass = b.GetMass();
        m += mass;
        mx += mass * static_cast<double>(b.GetX());
        my += mass * static_cast<double>(b.GetY());
        mvx += mass * static_cast<double>(b.GetVx());
        mvy += mass * static_cast<double>(b.GetVy());
        any = true;
    }
    if (!any || m == 0.0)
        return false;
    const CentreOfMass found{mx / m, my / m, mvx / m, mvy / m, m};
    if (!std::isfinite(found.x) || !std::isfinite(found.y) || !std::isfinite(found.vx) ||
        !std::isfinite(found.vy))
        return false;
    c = found;
    return true;
}
