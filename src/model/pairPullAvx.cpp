// The AVX kernel of the gravity step's pairs. This file alone is built with
// -mavx (never with FMA, and without floating-point contraction like the
// rest), and runs only once the processor has been found to have AVX. So
// that none of its code can stand in for a function of the other files, it
// uses no inline function or template from outside but those of
// pullChain.h, which have internal linkage: intrinsics, the maths library's
// AVX functions and PairPullOf, which is compiled elsewhere.

#include "pairPull.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <sleef.h>

#include "pullChain.h"

namespace
{
// Lanes of yes where mask (all ones or all zeros per lane) is set, else of
// no. Bit operations rather than a blend: the compiler turns a blend on a
// comparison into per-lane branches when it lacks 256-bit integer compares.
__m256d Select(__m256d mask, __m256d yes, __m256d no)
{
    return _mm256_or_pd(_mm256_and_pd(mask, yes), _mm256_andnot_pd(mask, no));
}

// -v, bit for bit as the scalar negation: the sign flipped.
__m256d Negate(__m256d v)
{
    return _mm256_xor_pd(v, _mm256_set1_pd(-0.0));
}

// Partners worked out per pass: the trigonometry of a chunk is called back
// to back, so that the processor overlaps the independent calls instead of
// waiting on each chain of quotient, angle and pull in turn.
constexpr std::size_t kChunk = 32;

// The body and its partners for one call, as vectors of four lanes.
struct Lanes
{
    __m128 xi, yi; // m
    __m256d miG;   // m^3 s^-2
};

// First pass, partners 0 ... n-1 (n a multiple of 4): the clamped quotient
// dy / sqrt(r2) into q and the narrowed pull (N) into F, both in double.
void QuotientsAndPulls(const Lanes& b, const float* xs, const float* ys, const float* ms,
                       std::size_t n, double* q, double* F)
{
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    for (std::size_t c = 0; c < n; c += 4)
    {
        const __m128 dx = _mm_sub_ps(b.xi, _mm_loadu_ps(xs + c));
        const __m128 dy = _mm_sub_ps(b.yi, _mm_loadu_ps(ys + c));
        const __m128 r2 = _mm_add_ps(_mm_mul_ps(dy, dy), _mm_mul_ps(dx, dx));
        const __m256d r2d = _mm256_cvtps_pd(r2);
        __m256d qv = _mm256_div_pd(_mm256_cvtps_pd(dy), _mm256_sqrt_pd(r2d));
        // Ordered comparisons: a NaN quotient stays NaN, as in PairPullOf.
        qv = Select(_mm256_cmp_pd(qv, one, _CMP_GT_OQ), one, qv);
        qv = Select(_mm256_cmp_pd(qv, minusOne, _CMP_LT_OQ), minusOne, qv);
        _mm256_store_pd(q + c, qv);
        const __m256d mj = _mm256_cvtps_pd(_mm_loadu_ps(ms + c));
        const __m256d Fv = _mm256_div_pd(_mm256_mul_pd(b.miG, mj), r2d);
        _mm256_store_pd(F + c, _mm256_cvtps_pd(_mm256_cvtpd_ps(Fv)));
    }
}

// Pending pulls added to the sums in each of the two last passes, per
// vector of partners: a whole chunk's worth over the two.
constexpr std::size_t kAddedPerVector = 2;

// Second pass: each quotient in q replaced by its angle (rad), narrowed to
// single precision, NaN made 0, and widened again.
template <typename Add> PELASTRUM_INLINE_CHAIN void Angles(std::size_t n, double* q, Add& a)
{
    for (std::size_t c = 0; c < n; c += 4)
    {
        AddSome(a, kAddedPerVector);
        __m128 alpha = _mm256_cvtpd_ps(Sleef_cinz_asind4_u10avx(_mm256_load_pd(q + c)));
        alpha = _mm_and_ps(alpha, _mm_cmp_ps(alpha, alpha, _CMP_ORD_Q)); // NaN -> +0
        _mm256_store_pd(q + c, _mm256_cvtps_pd(alpha));
    }
}

// Last pass: the pulls from the angles and the narrowed pulls F, signs
// folded in, -0.0 where F is not finite.
template <typename Add>
PELASTRUM_INLINE_CHAIN void Pulls(const Lanes& b, const float* xs, std::size_t n,
                                  const double* angle, const double* F, double* pullX,
                                  double* pullY, Add& a)
{
    const __m256d nothing = _mm256_set1_pd(-0.0);
    const __m256d infinity = _mm256_set1_pd(__builtin_inf());
    for (std::size_t c = 0; c < n; c += 4)
    {
        const __m256d dx = _mm256_cvtps_pd(_mm_sub_ps(b.xi, _mm_loadu_ps(xs + c)));
        const __m256d Fv = _mm256_load_pd(F + c);
        const __m256d magnitude = _mm256_andnot_pd(nothing, Fv);
        const __m256d finite = _mm256_cmp_pd(magnitude, infinity, _CMP_LT_OQ); // NaN: not
        AddSome(a, kAddedPerVector);
        const Sleef___m256d_2 sinCos = Sleef_cinz_sincosd4_u10avx(_mm256_load_pd(angle + c));
        const __m256d along = _mm256_mul_pd(Fv, sinCos.y);
        const __m256d toward =
            Select(_mm256_cmp_pd(dx, _mm256_setzero_pd(), _CMP_LT_OQ), along, Negate(along));
        const __m256d across = Negate(_mm256_mul_pd(Fv, sinCos.x));
        _mm256_storeu_pd(pullX + c, Select(finite, toward, nothing));
        _mm256_storeu_pd(pullY + c, Select(finite, across, nothing));
    }
}
} // namespace

// Four partners per vector, lane by lane the same operations on the same
// formats as PairPullOf: differences and squares in single precision,
// quotient, angle and pull in double. The last one to three partners go
// through PairPullOf itself.
void PullsAvx(float xi, float yi, double miG, const float* xs, const float* ys, const float* ms,
              std::size_t count, double* pullX, double* pullY)
{
    const Lanes b = {_mm_set1_ps(xi), _mm_set1_ps(yi), _mm256_set1_pd(miG)};
    alignas(32) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(32) double F[kChunk];     // N
    Adding<false> nothing = NothingToAdd();
    std::size_t k = 0;
    while (count - k >= 4)
    {
        const std::size_t n = count - k >= kChunk ? kChunk : (count - k) / 4 * 4;
        QuotientsAndPulls(b, xs + k, ys + k, ms + k, n, angle, F);
        Angles(n, angle, nothing);
        Pulls(b, xs + k, n, angle, F, pullX + k, pullY + k, nothing);
        k += n;
    }
    PullsPurec(xi, yi, miG, xs + k, ys + k, ms + k, count - k, pullX + k, pullY + k);
}

PullsAdded SumPullsAvx(float xi, float yi, double miG, const float* xs, const float* ys,
                       const float* ms, std::size_t count, ForceSum f, bool stopAtMinusZero,
                       OtherPulls* other)
{
    const Lanes b = {_mm_set1_ps(xi), _mm_set1_ps(yi), _mm256_set1_pd(miG)};
    alignas(32) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(32) double F[kChunk];     // N
    return SumPullsByChunks<kChunk>(
        count, f, stopAtMinusZero, other,
        [&](std::size_t k, std::size_t left, double* pullX, double* pullY, auto& a) {
            if (left < 4)
            {
                PullsPurec(xi, yi, miG, xs + k, ys + k, ms + k, left, pullX, pullY);
                return left;
            }
            const std::size_t n = left >= kChunk ? kChunk : left / 4 * 4;
            QuotientsAndPulls(b, xs + k, ys + k, ms + k, n, angle, F);
            Angles(n, angle, a);
            Pulls(b, xs + k, n, angle, F, pullX, pullY, a);
            return n;
        });
}
#endif
