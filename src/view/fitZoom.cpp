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
bool AllInside(const PlaneMapping& m, const univers& u, int originIndex)
{
    PlaneMapping::Origin o;
    if (!m.OriginOf(u, originIndex, o))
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

// Whether some body with a finite position lies elsewhere than the origin.
bool AnyAwayFromOrigin(const univers& u, const systeme& origin)
{
    const int n = u.GetSystemNumber();
    for (int i = 0; i < n; ++i)
    {
        const systeme b = u.GetSystem(i);
        if (FinitePosition(b) && (b.GetX() != origin.GetX() || b.GetY() != origin.GetY()))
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

bool FitZoom::Find(const univers& u, int originIndex, int width, int height, float& zoom)
{
    if (width <= 0 || height <= 0 || originIndex < 0 || originIndex >= u.GetSystemNumber())
        return false;
    const systeme origin = u.GetSystem(originIndex);
    if (!FinitePosition(origin) || !AnyAwayFromOrigin(u, origin))
        return false;
    static const std::vector<float> candidates = Candidates();
    for (float z : candidates)
    {
        if (AllInside(PlaneMapping(width, height, z), u, originIndex))
        {
            zoom = z;
            return true;
        }
    }
    return false;
}
