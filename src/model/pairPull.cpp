#include "pairPull.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include <sleef.h>

#include "forceSum.h"
#include "mathPath.h"

// Trigonometry comes from the maths library's "cinz" functions with 1-ULP
// accuracy: no fused multiply-add, and the same bits from the scalar, SSE2,
// AVX and AVX-512 versions alike. Every path takes sin and cos from one
// sincos call (sine in x, cosine in y): its bits differ from the separate
// functions'.

PairPull PairPullOf(float xi, float yi, double miG, float xj, float yj, float mj)
{
    // Every intermediate is rounded where the comments say: the rounding
    // points are part of the trajectories, so keep single and double exactly
    // as they are (and build without floating-point contraction).
    const float dx = xi - xj;           // single
    const float dy = yi - yj;           // single
    const float r2 = dy * dy + dx * dx; // single squares, single sum
    double q = static_cast<double>(dy) / std::sqrt(static_cast<double>(r2));
    // Rounding can push |q| just past 1 for (nearly) equal x; keep the angle
    // on the line between the bodies instead of losing its y part.
    if (q > 1.0)
        q = 1.0;
    else if (q < -1.0)
        q = -1.0;
    float alpha = static_cast<float>(Sleef_cinz_asind1_u10purec(q)); // rad
    if (std::isnan(alpha))
        alpha = 0.0f;
    const float F =
        static_cast<float>(miG * static_cast<double>(mj) / static_cast<double>(r2)); // N
    // Coincident bodies (r2 = 0) or a pull beyond the float range would
    // poison the whole universe with inf/NaN; such a pair adds nothing.
    if (!std::isfinite(F))
        return {-0.0, -0.0};
    const Sleef_double_2 sinCos = Sleef_cinz_sincosd1_u10purec(static_cast<double>(alpha));
    const double Fd = static_cast<double>(F);
    const double along = Fd * sinCos.y;
    // Toward the partner along x: added when it lies at greater x, else taken away.
    return {dx < 0.0f ? along : -along, -(Fd * sinCos.x)};
}

void PullsPurec(float xi, float yi, double miG, const float* xs, const float* ys, const float* ms,
                std::size_t count, double* pullX, double* pullY)
{
    for (std::size_t k = 0; k < count; ++k)
    {
        const PairPull p = PairPullOf(xi, yi, miG, xs[k], ys[k], ms[k]);
        pullX[k] = p.x;
        pullY[k] = p.y;
    }
}

namespace
{
// Pulls worked out together before they are added up: enough to fill the
// vector lanes many times over, few enough to stay in the first-level cache.
constexpr std::size_t kBlock = 16;

// The PullsSumKernel over a PullsKernel: pulls a block at a time, then
// added up one by one.
PullsAdded SumPullsWith(PullsKernel kernel, float xi, float yi, double miG, const float* xs,
                        const float* ys, const float* ms, std::size_t count, ForceSum f,
                        bool stopAtMinusZero, OtherPulls* other)
{
    if (other != nullptr)
    {
        for (std::size_t t = 0; t < other->count; ++t)
            other->sum = AddPull(other->sum, other->pullX[t], other->pullY[t]);
    }
    double pullX[kBlock];
    double pullY[kBlock];
    for (std::size_t k = 0; k < count; k += kBlock)
    {
        const std::size_t n = std::min(kBlock, count - k);
        kernel(xi, yi, miG, xs + k, ys + k, ms + k, n, pullX, pullY);
        for (std::size_t t = 0; t < n; ++t)
        {
            f = AddPull(f, pullX[t], pullY[t]);
            if (stopAtMinusZero && MinusZeroIn(f))
                return {f, k + t + 1};
        }
    }
    return {f, count};
}
} // namespace

PullsAdded SumPullsPurec(float xi, float yi, double miG, const float* xs, const float* ys,
                         const float* ms, std::size_t count, ForceSum f, bool stopAtMinusZero,
                         OtherPulls* other)
{
    return SumPullsWith(PullsPurec, xi, yi, miG, xs, ys, ms, count, f, stopAtMinusZero, other);
}

#if defined(__x86_64__)
PullsAdded SumPullsSse2(float xi, float yi, double miG, const float* xs, const float* ys,
                        const float* ms, std::size_t count, ForceSum f, bool stopAtMinusZero,
                        OtherPulls* other)
{
    return SumPullsWith(PullsSse2, xi, yi, miG, xs, ys, ms, count, f, stopAtMinusZero, other);
}
#endif

#if defined(__x86_64__)
namespace
{
// Lanes of yes where mask is set, else of no.
__m128d Select(__m128d mask, __m128d yes, __m128d no)
{
    return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

// -v, bit for bit as the scalar negation: the sign flipped.
__m128d Negate(__m128d v)
{
    return _mm_xor_pd(v, _mm_set1_pd(-0.0));
}

// Partners worked out per pass: the trigonometry of a chunk is called back
// to back, so that the processor overlaps the independent calls instead of
// waiting on each chain of quotient, angle and pull in turn.
constexpr std::size_t kChunk = 32;

// Two float lanes (the low ones of v) widened to double.
__m128d Widen(__m128 v)
{
    return _mm_cvtps_pd(v);
}

// The two high float lanes of v widened to double.
__m128d WidenHigh(__m128 v)
{
    return _mm_cvtps_pd(_mm_movehl_ps(v, v));
}

// First pass, partners 0 ... n-1 (n a multiple of 4) of a body at (xi, yi)
// (m) with pull factor miG (m^3 s^-2): the clamped quotient dy / sqrt(r2)
// into q and the narrowed pull (N) into F, both in double. Differences and
// squares four lanes at a time in single precision, the rest two at a time.
void QuotientsAndPulls(__m128 xi, __m128 yi, __m128d miG, const float* xs, const float* ys,
                       const float* ms, std::size_t n, double* q, double* F)
{
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d minusOne = _mm_set1_pd(-1.0);
    for (std::size_t c = 0; c < n; c += 4)
    {
        const __m128 dx = _mm_sub_ps(xi, _mm_loadu_ps(xs + c));
        const __m128 dy = _mm_sub_ps(yi, _mm_loadu_ps(ys + c));
        const __m128 r2 = _mm_add_ps(_mm_mul_ps(dy, dy), _mm_mul_ps(dx, dx));
        const __m128 mj = _mm_loadu_ps(ms + c);
        const __m128d r2d[2] = {Widen(r2), WidenHigh(r2)};
        const __m128d dyd[2] = {Widen(dy), WidenHigh(dy)};
        const __m128d mjd[2] = {Widen(mj), WidenHigh(mj)};
        for (int half = 0; half < 2; ++half)
        {
            __m128d qv = _mm_div_pd(dyd[half], _mm_sqrt_pd(r2d[half]));
            // Ordered comparisons: a NaN quotient stays NaN, as in PairPullOf.
            qv = Select(_mm_cmpgt_pd(qv, one), one, qv);
            qv = Select(_mm_cmplt_pd(qv, minusOne), minusOne, qv);
            _mm_store_pd(q + c + 2 * half, qv);
            const __m128d Fv = _mm_div_pd(_mm_mul_pd(miG, mjd[half]), r2d[half]);
            _mm_store_pd(F + c + 2 * half, _mm_cvtps_pd(_mm_cvtpd_ps(Fv)));
        }
    }
}

// Second pass: each quotient in q replaced by its angle (rad), narrowed to
// single precision, NaN made 0, and widened again.
void Angles(std::size_t n, double* q)
{
    for (std::size_t c = 0; c < n; c += 2)
    {
        __m128 alpha = _mm_cvtpd_ps(Sleef_cinz_asind2_u10sse2(_mm_load_pd(q + c)));
        alpha = _mm_and_ps(alpha, _mm_cmpord_ps(alpha, alpha)); // NaN -> +0
        _mm_store_pd(q + c, _mm_cvtps_pd(alpha));
    }
}

// Last pass: the pulls from the angles and the narrowed pulls F, signs
// folded in, -0.0 where F is not finite.
void Pulls(__m128 xi, const float* xs, std::size_t n, const double* angle, const double* F,
           double* pullX, double* pullY)
{
    const __m128d nothing = _mm_set1_pd(-0.0);
    const __m128d infinity = _mm_set1_pd(HUGE_VAL);
    for (std::size_t c = 0; c < n; c += 4)
    {
        const __m128 dx = _mm_sub_ps(xi, _mm_loadu_ps(xs + c));
        const __m128d dxd[2] = {Widen(dx), WidenHigh(dx)};
        for (int half = 0; half < 2; ++half)
        {
            const std::size_t at = c + 2 * static_cast<std::size_t>(half);
            const __m128d Fv = _mm_load_pd(F + at);
            const __m128d magnitude = _mm_andnot_pd(nothing, Fv);
            const __m128d finite = _mm_cmplt_pd(magnitude, infinity); // NaN: not
            const Sleef___m128d_2 sinCos = Sleef_cinz_sincosd2_u10sse2(_mm_load_pd(angle + at));
            const __m128d along = _mm_mul_pd(Fv, sinCos.y);
            const __m128d toward =
                Select(_mm_cmplt_pd(dxd[half], _mm_setzero_pd()), along, Negate(along));
            const __m128d across = Negate(_mm_mul_pd(Fv, sinCos.x));
            _mm_storeu_pd(pullX + at, Select(finite, toward, nothing));
            _mm_storeu_pd(pullY + at, Select(finite, across, nothing));
        }
    }
}
} // namespace

// Lane by lane the same operations on the same formats as PairPullOf; the
// last one to three partners go through PairPullOf itself.
void PullsSse2(float xi, float yi, double miG, const float* xs, const float* ys, const float* ms,
               std::size_t count, double* pullX, double* pullY)
{
    const __m128 xiv = _mm_set1_ps(xi);
    const __m128 yiv = _mm_set1_ps(yi);
    alignas(16) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(16) double F[kChunk];     // N
    std::size_t k = 0;
    while (count - k >= 4)
    {
        const std::size_t n = count - k >= kChunk ? kChunk : (count - k) / 4 * 4;
        QuotientsAndPulls(xiv, yiv, _mm_set1_pd(miG), xs + k, ys + k, ms + k, n, angle, F);
        Angles(n, angle);
        Pulls(xiv, xs + k, n, angle, F, pullX + k, pullY + k);
        k += n;
    }
    PullsPurec(xi, yi, miG, xs + k, ys + k, ms + k, count - k, pullX + k, pullY + k);
}
#endif

PathKernels KernelsOf(MathPath path)
{
    switch (path)
    {
#if defined(__x86_64__)
    case MathPath::Avx512:
        return {PullsAvx512, SumPullsAvx512};
    case MathPath::Avx:
        return {PullsAvx, SumPullsAvx};
    case MathPath::Sse2:
        return {PullsSse2, SumPullsSse2};
#else
    case MathPath::Avx512:
    case MathPath::Avx:
    case MathPath::Sse2:
#endif
    case MathPath::Purec:
        break;
    }
    return {PullsPurec, SumPullsPurec};
}
