#include "newtonPull.h"

#include <cmath>

#include "constants.h"
#include "pairWorker.h"

namespace
{
// From this many bodies on, the rows are shared with the second core.
constexpr std::size_t kParallelFrom = 128;

// Accelerations of bodies first ... last - 1 (rows), each summed over every
// partner in increasing index; rows are independent of each other, so any
// split of them between threads gives the same bits.
void AccelerationRows(PhaseState& s, std::size_t first, std::size_t last)
{
    const double g = pelastrum::kGravitationalConstant;
    const std::size_t n = s.Count();
    for (std::size_t i = first; i < last; ++i)
    {
        const double xi = s.x[i];
        const double yi = s.y[i];
        double ax = 0.0;
        double ay = 0.0;
        for (std::size_t j = 0; j < n; ++j)
        {
            if (j == i || s.m[j] == 0.0)
                continue;
            const double dx = s.x[j] - xi;
            const double dy = s.y[j] - yi;
            const double r2 = dx * dx + dy * dy;
            if (r2 == 0.0)
                continue;
            const double k = g * s.m[j] / (r2 * std::sqrt(r2)); // s^-2
            const double px = k * dx;
            const double py = k * dy;
            if (!std::isfinite(px) || !std::isfinite(py))
                continue;
            ax += px;
            ay += py;
        }
        s.ax[i] = ax;
        s.ay[i] = ay;
    }
}
} // namespace

void NewtonAccelerations(PhaseState& state)
{
    const std::size_t n = state.Count();
    state.ax.resize(n);
    state.ay.resize(n);
    const pairworker::Lease lease(n >= kParallelFrom);
    if (!lease.Held())
    {
        AccelerationRows(state, 0, n);
        return;
    }
    const std::size_t h = n / 2;
    pairworker::RunBoth([&] { AccelerationRows(state, 0, h); },
                        [&] { AccelerationRows(state, h, n); });
}
