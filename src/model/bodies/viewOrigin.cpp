#include "viewOrigin.h"

#include "centreOfMass.h"

bool ViewOrigin::Locate(const univers& u, State& s) const
{
    if (centreOfMass)
    {
        CentreOfMass c;
        if (CentreOfMass::Find(u, c))
        {
            s = State{c.x, c.y, c.vx, c.vy, c.mass};
            return true;
        }
    }
    const int index = centreOfMass ? 0 : body;
    if (index < 0 || index >= u.GetSystemNumber())
        return false;
    const systeme b = u.GetSystem(index);
    s = State{b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetMass()};
    return true;
}

bool ViewOrigin::OnCentreOfMass(const univers& u) const
{
    CentreOfMass c;
    return centreOfMass && CentreOfMass::Find(u, c);
}
