#include "universeEnergy.h"

#include <cmath>
#include <vector>

#include "constants.h"
#include "pairWorker.h"

namespace
{
// From this many bodies on, the potential's rows are shared with the second core.
constexpr std::size_t kParallelFrom = 128;

// rows[i] = -G m_i sum over later partners j of m_j / r_ij, for first <= i < last.
void PotentialRows(const PhaseState& s, std::vector<double>& rows, std::size_t first,
                   std::size_t last)
{
    const std::size_t n = s.Count();
    for (std::size_t i = first; i < last; ++i)
    {
        rows[i] = 0.0;
        if (s.m[i] == 0.0)
            continue;
        double sum = 0.0; // kg/m
        for (std::size_t j = i + 1; j < n; ++j)
        {
            if (s.m[j] == 0.0)
                continue;
            const double dx = s.x[j] - s.x[i];
            const double dy = s.y[j] - s.y[i];
            sum += s.m[j] / std::sqrt(dx * dx + dy * dy);
        }
        rows[i] = -pelastrum::kGravitationalConstant * s.m[i] * sum;
    }
}
} // namespace

UniverseEnergy MeasureEnergy(const PhaseState& state)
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
    const pairworker::Lease lease(n >= kParallelFrom);
    if (lease.Held())
    {
        // Row i costs n - i pairs: the first 29% of the rows hold half of them.
        const auto h = static_cast<std::size_t>(static_cast<double>(n) * (1.0 - std::sqrt(0.5)));
        pairworker::RunBoth([&] { PotentialRows(state, rows, 0, h); },
                            [&] { PotentialRows(state, rows, h, n); });
    }
    else
        PotentialRows(state, rows, 0, n);
    for (std::size_t i = 0; i < n; ++i)
        e.potential += rows[i];
    e.total = e.kinetic + e.potential;
    return e;
}

UniverseEnergy MeasureEnergy(const systemeTab& bodies)
{
    thread_local PhaseState state;
    state.Load(bodies);
    return MeasureEnergy(state);
}

bool HasEnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now)
{
    return now.massivePair && baseline.total != 0.0;
}

double EnergyDrift(const UniverseEnergy& baseline, const UniverseEnergy& now)
{
    return (now.total - baseline.total) / std::fabs(baseline.total);
}
