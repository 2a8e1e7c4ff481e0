#include "gravityPull.h"

#include <cmath>
#include <cstddef>

#include "constants.h"
#include "newtonPull.h"
#include "phaseState.h"

double GravityPull::Force() const
{
    return std::hypot(fx, fy);
}

double GravityPull::Acceleration() const
{
    return std::hypot(ax, ay);
}

GravityPull GravityPull::On(const univers& u, int index)
{
    GravityPull p;
    const int n = u.GetSystemNumber();
    if (index < 0 || index >= n)
        return p;
    const systeme b = u.GetSystem(index);
    const double xi = b.GetX(), yi = b.GetY();
    // Rounded at the points the kernels round (laneKernels.h, NewtonLanes),
    // partners in increasing order, so that this row is theirs bit for bit.
    for (int j = 0; j < n; ++j)
    {
        const systeme other = u.GetSystem(j);
        const double mj = other.GetMass();
        if (mj == 0.0)
            continue;
        const double dx = static_cast<double>(other.GetX()) - xi;
        const double dy = static_cast<double>(other.GetY()) - yi;
        const double r2 = dx * dx + dy * dy;
        const double k = (pelastrum::kGravitationalConstant * mj) / (r2 * std::sqrt(r2)); // s^-2
        const double px = k * dx, py = k * dy;
        if (r2 != 0.0 && std::fabs(px) < HUGE_VAL && std::fabs(py) < HUGE_VAL)
        {
            p.ax += px;
            p.ay += py;
        }
    }
    const double m = b.GetMass();
    p.fx = p.ax * m;
    p.fy = p.ay * m;
    return p;
}

std::vector<GravityPull> GravityPull::OnEach(const univers& u)
{
    PhaseState state;
    state.Load(u.GetBodies());
    NewtonAccelerations(state);
    std::vector<GravityPull> pulls(state.Count());
    for (std::size_t i = 0; i < pulls.size(); ++i)
    {
        GravityPull& p = pulls[i];
        p.ax = state.ax[i];
        p.ay = state.ay[i];
        p.fx = p.ax * state.m[i];
        p.fy = p.ay * state.m[i];
    }
    return pulls;
}
