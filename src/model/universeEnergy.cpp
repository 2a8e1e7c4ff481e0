#include "universeEnergy.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "constants.h"
#include "mathPath.h"
#include "pairWorker.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Partner j's share of a row's sum: m_j / r_ij, kg/m, or exactly 0 for a
// massless partner (which pulls nothing, whatever its distance).
inline double Share(const PhaseState& s, std::size_t i, std::size_t j)
{
    if (s.m[j] == 0.0)
        return 0.0;
    const double dx = s.x[j] - s.x[i];
    const double dy = s.y[j] - s.y[i];
    return s.m[j] / std::sqrt(dx * dx + dy * dy);
}

// Sum over later partners j of m_j / r_ij, kg/m. The shares go into four
// running sums by (j - i - 1) mod 4, added at the end as (s0 + s1) + (s2 +
// s3): four independent sums keep the divider and the square root busy, and
// the order is fixed, so the AVX-512 path (eight shares, then four sums),
// the SSE2 one (two lanes of two sums) and the scalar one give the same
// bits, each taking over where the one before left off. A massless
// partner's share is an exact 0.
double RowSum(const PhaseState& s, std::size_t i, MathPath path)
{
    const std::size_t n = s.Count();
    std::size_t j = i + 1;
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    if (path == MathPath::Avx512)
        j = PotentialSharesAvx512({s.x.data(), s.y.data(), s.m.data(), n}, i, sum);
#if defined(__SSE2__)
    const __m128d xi = _mm_set1_pd(s.x[i]);
    const __m128d yi = _mm_set1_pd(s.y[i]);
    const __m128d zero = _mm_setzero_pd();
    __m128d low = _mm_loadu_pd(sum), high = _mm_loadu_pd(sum + 2); // sums 0, 1 and 2, 3
    const auto shares = [&](std::size_t k) {
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(&s.x[k]), xi);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(&s.y[k]), yi);
        const __m128d r = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)));
        const __m128d m = _mm_loadu_pd(&s.m[k]);
        // A massless partner's share is 0 even where 0 / r is not (r = 0).
        return _mm_and_pd(_mm_div_pd(m, r), _mm_cmpneq_pd(m, zero));
    };
    for (; j + 4 <= n; j += 4)
    {
        low = _mm_add_pd(low, shares(j));
        high = _mm_add_pd(high, shares(j + 2));
    }
    _mm_storeu_pd(sum, low);
    _mm_storeu_pd(sum + 2, high);
#endif
    for (std::size_t k = 0; j < n; ++j, k = (k + 1) % 4)
        sum[k] += Share(s, i, j);
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// rows[i] = -G m_i sum over later partners j of m_j / r_ij, for first <= i < last.
void PotentialRows(const PhaseState& s, std::vector<double>& rows, std::size_t first,
                   std::size_t last, MathPath path)
{
    for (std::size_t i = first; i < last; ++i)
        rows[i] =
            s.m[i] == 0.0 ? 0.0 : -pelastrum::kGravitationalConstant * s.m[i] * RowSum(s, i, path);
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
    const MathPath path = RunnablePath(chosen);
    const PairWorker::Lease lease(worker, n >= PairWorker::kParallelFrom);
    if (lease.Held())
    {
        // Row i costs n - i pairs: the first 29% of the rows hold half of them.
        const auto h = static_cast<std::size_t>(static_cast<double>(n) * (1.0 - std::sqrt(0.5)));
        lease.RunBoth([&] { PotentialRows(state, rows, 0, h, path); },
                      [&] { PotentialRows(state, rows, h, n, path); });
    }
    else
        PotentialRows(state, rows, 0, n, path);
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
