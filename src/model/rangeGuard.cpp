#include "rangeGuard.h"

#include <cmath>

bool IsFinite(const univers& universe)
{
    if (!std::isfinite(universe.GetAbsoluteTime()))
        return false;
    const int count = universe.GetSystemNumber();
    for (int i = 0; i < count; ++i)
    {
        const systeme b = universe.GetSystem(i);
        if (!std::isfinite(b.GetX()) || !std::isfinite(b.GetY()) || !std::isfinite(b.GetVx()) ||
            !std::isfinite(b.GetVy()))
            return false;
    }
    return true;
}

bool RangeGuard::Step(univers& universe, float deltat)
{
    Integrator classic;
    return Step(universe, deltat, classic);
}

bool RangeGuard::Step(univers& universe, float deltat, Integrator& integrator)
{
    before = universe; // copy assignment keeps the storage of earlier steps
    integrator.Step(universe, deltat);
    if (IsFinite(universe) || !IsFinite(before))
        return true;
    universe = before;
    integrator.Invalidate(); // its own state went on with the refused step
    return false;
}
