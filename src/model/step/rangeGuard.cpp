#include "rangeGuard.h"

#include <cmath>
#include <limits>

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
    integratorBefore = integrator;
    integrator.Step(universe, deltat);
    if (IsFinite(universe) || !IsFinite(before))
        return true;
    universe = before;
    integrator.TakeBack(integratorBefore); // its own state went on with the refused step
    return false;
}

bool LeavesRangeAtAnyStep(const univers& universe, IntegratorKind kind)
{
    if (!IsFinite(universe))
        return false;
    univers copy = universe;
    Integrator integrator(kind);
    integrator.Step(copy, std::numeric_limits<float>::denorm_min());
    return !IsFinite(copy);
}

std::string AnyStepLeavesRangeText()
{
    return "Objects are so far away or so fast that any time step, however small, carries them "
           "out of the range of numbers: a smaller step will not help. Remove those objects or "
           "open another universe.";
}
