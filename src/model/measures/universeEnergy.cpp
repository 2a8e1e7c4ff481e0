#include "universeEnergy.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "constants.h"
#include "kernels.h"
#include "mathPath.h"
#include "pairWorker.h"

namespace
{
// rows[i] = -G m_i sum over later partners j of m_j / r_ij, for first <= i < last.
void PotentialRows(const PhaseState& s, std::vector<double>& rows, std::size_t first,
                   std::size_t last, PotentialRowKernel rowSum)
{
    const PotentialBodies bodies{s.x.data(), s.y.data(), s.m.data(), s.Count()};
    for (std::size_t i = first; i < last; ++i)
        rows[i] =
            s.m[i] == 0.0 ? 0.0 : -pelastrum::kGravitationalConstant * s.m[i] * rowSum(bodies, i);
}
} // namespace

UniverseEnergy MeasureEnergy(const PhaseState& state, PairWorker* worker, MathPath chosen)
{
    UniverseEnergy e;
    const std::size_t n = state.Count();
    int massive = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double vx = state.vx[i];
        const double vy = state.vy[i];
        e.kinetic += 0.5 * state.m[i] * (vx * vx + vy * vy);
        massive += state.m[i] != 0.0 ? 1 : 0;
    }
    e.massivePair = massive >= 2;

    // Reused from call to call; named through a plain reference so that the
    // helper thread writes into this thread's rows, not its own.
    thread_local std::vector<double> rowStore;
    std::vector<double>& rows = rowStore;
    rows.resize(n);
    const PotentialRowKernel rowSum = KernelsOf(RunnablePath(chosen)).potentialRow;
    const PairWorker::Lease lease(worker, n >= PairWorker::kParallelFrom);
    if (lease.Held())
    {
        // Row i costs n - i pairs: the first 29% of the rows hold half of them.
        const auto h = static_cast<std::size_t>(static_cast<double>(n) * (1.0 - std::sqrt(0.5)));
        lease.RunBoth([&] { PotentialRows(state, rows, 0, h, rowSum); },
                      [&] { PotentialRows(state, rows, h, n, rowSum); });
    }
    else
        PotentialRows(state, rows, 0, n, rowSum);
    for (std::size_t i = 0; i < n; ++i)
        e.potential += rows[i];
    e.total = e.kinetic + e.potential;
    return e;
}

UniverseEnergy MeasureEnergy(const systemeTab& bodies, PairWorker* worker, MathPath path)
{
    thread_local PhaseState state;
    state.Load(bodies);
    return MeasureEnergy(state, worker, path);
}

bool HasEnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now)
{
    return now.massivePair && baseline.total != 0.0;
}

double EnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now)
{
    return (now.total - baseline.total) / std::fabs(baseline.total);
}
