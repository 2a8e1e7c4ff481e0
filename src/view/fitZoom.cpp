#include "fitZoom.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "planeMapping.h"

namespace
{
bool FinitePosition(const systeme& b)
{
    return std::isfinite(b.GetX()) && std::isfinite(b.GetY());
}

// Whether every body with a finite position has its centre pixel inside the
// area at this mapping.
bool AllInside(const PlaneMapping& m, const univers& u, float ox, float oy)
{
    PlaneMapping::Origin o;
    if (!m.OriginAt(ox, oy, o))
        return false;
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        if (!FinitePosition(b))
            continue;
        double x, y;
        if (!m.PixelOf(o, b, x, y) || x < 0 || y < 0 || x > m.Width() - 1 || y > m.Height() - 1)
            return false;
    }
    return true;
}

// Whether some body with a finite position lies elsewhere than the origin
// (ox, oy), m.
bool AnyAwayFromOrigin(const univers& u, float ox, float oy)
{
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        if (FinitePosition(b) && (b.GetX() != ox || b.GetY() != oy))
            return true;
    }
    return false;
}

// Every candidate zoom, largest first: the opening zoom doubled while the
// result stays finite, then halved while it stays normal.
std::vector<float> Candidates()
{
    std::vector<float> up;
    for (float z = FitZoom::kOpeningZoom; std::isfinite(z); z = z + z)
        up.push_back(z);
    std::vector<float> all(up.rbegin(), up.rend());
    for (float z = 0.5f * FitZoom::kOpeningZoom; z >= FLT_MIN; z = 0.5f * z)
        all.push_back(z);
    return all;
}
} // namespace

bool FitZoom::Find(const univers& u, const ViewOrigin& origin, int width, int height, float& zoom)
{
    ViewOrigin::State s;
    if (width <= 0 || height <= 0 || !origin.Locate(u, s))
        return false;
    // As the mapping places it: a centre of mass rounded to float.
    const float ox = static_cast<float>(s.x);
    const float oy = static_cast<float>(s.y);
    if (!std::isfinite(ox) || !std::isfinite(oy) || !AnyAwayFromOrigin(u, ox, oy))
        return false;
    static const std::vector<float> candidates = Candidates();
    for (float z : candidates)
    {
        if (AllInside(PlaneMapping(width, height, z), u, ox, oy))
        {
            zoom = z;
            return true;
        }
    }
    return false;
}
