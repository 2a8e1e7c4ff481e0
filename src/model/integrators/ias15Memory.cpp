// What the adaptive integrator remembers from one step to the next (the last
// substep's polynomial and the compensated sums' rounding errors), taken out
// and put back, so that a saved session continues to the last bit.

#include "ias15.h"

#include <algorithm>
#include <cmath>

#include "ias15Tables.h"

Ias15Memory Ias15::Memory() const
{
    Ias15Memory m;
    MemoryInto(m);
    return m;
}

void Ias15::MemoryInto(Ias15Memory& into) const
{
    into.planned = planned;
    into.lastDt = lastDt;
    into.b = b;
    into.posCarry = posCarry;
    into.velCarry = velCarry;
}

bool Ias15::Restore(const Ias15Memory& memory, std::size_t bodies)
{
    const std::size_t n = 2 * bodies;
    auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
    };
    const bool fits = memory.b.size() == ias15tables::kOrder * n && memory.posCarry.size() == n &&
                      memory.velCarry.size() == n && std::isfinite(memory.planned) &&
                      memory.planned >= 0.0 && std::isfinite(memory.lastDt) && finite(memory.b) &&
                      finite(memory.posCarry) && finite(memory.velCarry);
    Size(n);
    Reset();
    if (!fits)
        return false;
    b = memory.b;
    posCarry = memory.posCarry;
    velCarry = memory.velCarry;
    lastDt = memory.lastDt;
    planned = memory.planned;
    return true;
}
