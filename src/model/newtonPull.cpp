#include "newtonPull.h"

#include <cmath>

#include "constants.h"
#include "mathPath.h"
#include "pairWorker.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace
{
// Accelerations of bodies first ... last - 1 (rows), each summed over every
// partner in increasing index; rows are independent of each other, so any
// split of them between threads or vector lanes gives the same bits.
void RowsPurec(const NewtonRows& r, std::size_t first, std::size_t last)
{
    const double g = pelastrum::kGravitationalConstant;
    for (std::size_t i = first; i < last; ++i)
    {
        const double xi = r.x[i];
        const double yi = r.y[i];
        double ax = 0.0;
        double ay = 0.0;
        for (std::size_t j = 0; j < r.n; ++j)
        {
            // The body itself is at distance 0 and is skipped with any
            // partner in the same place.
            if (r.m[j] == 0.0)
                continue;
            const double dx = r.x[j] - xi;
            const double dy = r.y[j] - yi;
            const double r2 = dx * dx + dy * dy;
            if (r2 == 0.0)
                continue;
            const double k = g * r.m[j] / (r2 * std::sqrt(r2)); // s^-2
            const double px = k * dx;
            const double py = k * dy;
            if (!std::isfinite(px) || !std::isfinite(py))
                continue;
            ax += px;
            ay += py;
        }
        r.ax[i] = ax;
        r.ay[i] = ay;
    }
}

#if defined(__x86_64__)
// The same rows two at a time, one per SSE2 lane: each lane adds up its own
// row in increasing j with the same operations, and a skipped pull leaves
// its lane's sum untouched.
// Returns the first row not worked out.
std::size_t RowsSse2(const NewtonRows& r, std::size_t first, std::size_t last)
{
    const double g = pelastrum::kGravitationalConstant;
    const __m128d zero = _mm_setzero_pd();
    const __m128d infinity = _mm_set1_pd(HUGE_VAL);
    const __m128d sign = _mm_set1_pd(-0.0);
    std::size_t i = first;
    for (; i + 2 <= last; i += 2)
    {
        const __m128d xi = _mm_loadu_pd(r.x + i);
        const __m128d yi = _mm_loadu_pd(r.y + i);
        __m128d ax = zero;
        __m128d ay = zero;
        for (std::size_t j = 0; j < r.n; ++j)
        {
            if (r.m[j] == 0.0)
                continue;
            const __m128d dx = _mm_sub_pd(_mm_set1_pd(r.x[j]), xi);
            const __m128d dy = _mm_sub_pd(_mm_set1_pd(r.y[j]), yi);
            const __m128d r2 = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
            const __m128d k = _mm_div_pd(_mm_set1_pd(g * r.m[j]), _mm_mul_pd(r2, _mm_sqrt_pd(r2)));
            const __m128d px = _mm_mul_pd(k, dx);
            const __m128d py = _mm_mul_pd(k, dy);
            const __m128d keep =
                _mm_and_pd(_mm_cmpneq_pd(r2, zero),
                           _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, px), infinity),
                                      _mm_cmplt_pd(_mm_andnot_pd(sign, py), infinity)));
            ax = _mm_or_pd(_mm_and_pd(keep, _mm_add_pd(ax, px)), _mm_andnot_pd(keep, ax));
            ay = _mm_or_pd(_mm_and_pd(keep, _mm_add_pd(ay, py)), _mm_andnot_pd(keep, ay));
        }
        _mm_storeu_pd(r.ax + i, ax);
        _mm_storeu_pd(r.ay + i, ay);
    }
    return i;
}
#endif

// The rows on the current instruction-set path.
void Rows(const NewtonRows& r, std::size_t first, std::size_t last, MathPath path)
{
    std::size_t done = first; // rows below this are worked out
#if defined(__x86_64__)
    if (path == MathPath::Avx512)
        done = NewtonRowsAvx512(r, first, last);
    else if (path == MathPath::Avx)
        done = NewtonRowsAvx(r, first, last);
    else if (path == MathPath::Sse2)
        done = RowsSse2(r, first, last);
#endif
    (void)path;
    RowsPurec(r, done, last); // what the vector lanes left over
}
} // namespace

void NewtonAccelerations(PhaseState& state, PairWorker* worker, MathPath chosen)
{
    const std::size_t n = state.Count();
    state.ax.resize(n);
    state.ay.resize(n);
    const NewtonRows rows{state.x.data(),  state.y.data(), state.m.data(), n,
                          state.ax.data(), state.ay.data()};
    const MathPath path = RunnablePath(chosen);
    const PairWorker::Lease lease(worker, n >= PairWorker::kParallelFrom);
    if (!lease.Held())
    {
        Rows(rows, 0, n, path);
        return;
    }
    const std::size_t h = n / 2;
    lease.RunBoth([&] { Rows(rows, 0, h, path); }, [&] { Rows(rows, h, n, path); });
}
