/*
 * Moves bodies between their single-precision form and double-precision arrays: Load widens, Store
 * rounds back, and Matches repeats that rounding to tell whether the arrays still describe the
 * bodies.
 */
#include "phaseState.h"

void PhaseState::Load(const systemeTab& bodies)
{
    const std::size_t n = bodies.GetCount();
    // assign also overwrites what an earlier load left, and sizing x is what makes Count() equal
    // n.
    for (std::vector<double>* v : {&x, &y, &vx, &vy, &m, &ax, &ay})
        v->assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const systeme& b = bodies[i];
        x[i] = b.GetX();
        y[i] = b.GetY();
        vx[i] = b.GetVx();
        vy[i] = b.GetVy();
        m[i] = b.GetMass();
    }
}

void PhaseState::Store(systemeTab& bodies) const
{
    for (std::size_t i = 0; i < Count(); ++i)
    {
        systeme& b = bodies[i];
        b.SetX(static_cast<float>(x[i]));
        b.SetY(static_cast<float>(y[i]));
        b.SetVx(static_cast<float>(vx[i]));
        b.SetVy(static_cast<float>(vy[i]));
    }
}

bool PhaseState::Matches(const systemeTab& bodies) const
{
    if (bodies.GetCount() != Count())
        return false;
    // Compared as floats: a NaN never matches, so a state that went out of
    // range is always loaded afresh.
    for (std::size_t i = 0; i < Count(); ++i)
    {
        const systeme& b = bodies[i];
        // Mass is compared unrounded: Load widened it exactly and Store never writes it.
        if (b.GetX() != static_cast<float>(x[i]) || b.GetY() != static_cast<float>(y[i]) ||
            b.GetVx() != static_cast<float>(vx[i]) || b.GetVy() != static_cast<float>(vy[i]) ||
            static_cast<double>(b.GetMass()) != m[i])
            return false;
    }
    return true;
}
