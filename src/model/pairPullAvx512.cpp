// The AVX-512 kernel of the gravity step's pairs. This file alone is built
// with -mavx512f (never with -mfma, and without floating-point contraction
// like the rest), and runs only once the processor has been found to have
// AVX-512F. So that none of its code can stand in for a function of the
// other files, it uses no inline function or template from outside but
// those of pullChain.h, which have internal linkage: intrinsics and the
// maths library's AVX-512 functions only.
//
// Only AVX-512F instructions: the bit operations on doubles of AVX-512DQ are
// done on the integer view of the lanes, and selections use mask registers.

#include "pairPull.h"

#if defined(__x86_64__)
#include "avx512Intrinsics.h"

#include <sleef.h>

#include "pullChain.h"

namespace
{
// Partners per vector of doubles.
constexpr std::size_t kLanes = 8;

// Partners worked out per pass: the trigonometry of a chunk is called back
// to back, so that the processor overlaps the independent calls instead of
// waiting on each chain of quotient, angle and pull in turn. A multiple of
// kLanes.
constexpr std::size_t kChunk = 32;

// The first count (at most kLanes) lanes of a vector.
__mmask8 FirstLanes(std::size_t count)
{
    return static_cast<__mmask8>((1U << count) - 1U);
}

// Floats p[0] ... p[7] where lanes is set, else 0; nothing is read where it
// is not set, so the end of an array is safe.
__m256 LoadFloats(const float* p, __mmask8 lanes)
{
    return _mm512_castps512_ps256(_mm512_maskz_loadu_ps(static_cast<__mmask16>(lanes), p));
}

// -v, bit for bit as the scalar negation: the sign flipped.
__m512d Negate(__m512d v)
{
    return _mm512_castsi512_pd(
        _mm512_xor_si512(_mm512_castpd_si512(v), _mm512_castpd_si512(_mm512_set1_pd(-0.0))));
}

// The body and its partners for one call, as vectors of eight lanes.
struct Lanes
{
    __m256 xi, yi; // m
    __m512d miG;   // m^3 s^-2
};

// First pass, partners 0 ... n-1 (n at most kChunk): the clamped quotient
// dy / sqrt(r2) into q and the narrowed pull (N) into F, both in double.
// Lanes past n are worked out from zeros and never stored by Pulls.
void QuotientsAndPulls(const Lanes& b, const float* xs, const float* ys, const float* ms,
                       std::size_t n, double* q, double* F)
{
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d minusOne = _mm512_set1_pd(-1.0);
    for (std::size_t c = 0; c < n; c += kLanes)
    {
        const __mmask8 lanes = FirstLanes(n - c < kLanes ? n - c : kLanes);
        const __m256 dx = _mm256_sub_ps(b.xi, LoadFloats(xs + c, lanes));
        const __m256 dy = _mm256_sub_ps(b.yi, LoadFloats(ys + c, lanes));
        const __m256 r2 = _mm256_add_ps(_mm256_mul_ps(dy, dy), _mm256_mul_ps(dx, dx));
        const __m512d r2d = _mm512_cvtps_pd(r2);
        __m512d qv = _mm512_div_pd(_mm512_cvtps_pd(dy), _mm512_sqrt_pd(r2d));
        // Ordered comparisons: a NaN quotient stays NaN, as in PairPullOf.
        qv = _mm512_mask_mov_pd(qv, _mm512_cmp_pd_mask(qv, one, _CMP_GT_OQ), one);
        qv = _mm512_mask_mov_pd(qv, _mm512_cmp_pd_mask(qv, minusOne, _CMP_LT_OQ), minusOne);
        _mm512_store_pd(q + c, qv);
        const __m512d mj = _mm512_cvtps_pd(LoadFloats(ms + c, lanes));
        const __m512d Fv = _mm512_div_pd(_mm512_mul_pd(b.miG, mj), r2d);
        _mm512_store_pd(F + c, _mm512_cvtps_pd(_mm512_cvtpd_ps(Fv)));
    }
}

// Pending pulls added to the sums in each of the two last passes, per
// vector of partners: a whole chunk's worth over the two.
constexpr std::size_t kAddedPerVector = kLanes / 2;

// Second pass: each quotient in q (n rounded up to whole vectors) replaced
// by its angle (rad), narrowed to single precision, NaN made +0, and widened
// again.
template <typename Add> PELASTRUM_INLINE_CHAIN void Angles(std::size_t n, double* q, Add& a)
{
    const __m512d zero = _mm512_setzero_pd();
    for (std::size_t c = 0; c < n; c += kLanes)
    {
        AddSome(a, kAddedPerVector);
        const __m512d alpha = _mm512_cvtps_pd(
            _mm512_cvtpd_ps(Sleef_cinz_asind8_u10avx512fnofma(_mm512_load_pd(q + c))));
        // Widening keeps a NaN a NaN, so the test may as well be on doubles.
        _mm512_store_pd(
            q + c, _mm512_mask_mov_pd(zero, _mm512_cmp_pd_mask(alpha, alpha, _CMP_ORD_Q), alpha));
    }
}

// Last pass: the pulls of partners 0 ... n-1 from the angles and the
// narrowed pulls F, signs folded in, -0.0 where F is not finite.
template <typename Add>
PELASTRUM_INLINE_CHAIN void Pulls(const Lanes& b, const float* xs, std::size_t n,
                                  const double* angle, const double* F, double* pullX,
                                  double* pullY, Add& a)
{
    const __m512d nothing = _mm512_set1_pd(-0.0);
    const __m512d infinity = _mm512_set1_pd(__builtin_inf());
    const __m512d zero = _mm512_setzero_pd();
    for (std::size_t c = 0; c < n; c += kLanes)
    {
        const __mmask8 lanes = FirstLanes(n - c < kLanes ? n - c : kLanes);
        const __m512d dx = _mm512_cvtps_pd(_mm256_sub_ps(b.xi, LoadFloats(xs + c, lanes)));
        const __m512d Fv = _mm512_load_pd(F + c);
        const __mmask8 finite =
            _mm512_cmp_pd_mask(_mm512_abs_pd(Fv), infinity, _CMP_LT_OQ); // NaN: not
        AddSome(a, kAddedPerVector);
        const Sleef___m512d_2 sinCos =
            Sleef_cinz_sincosd8_u10avx512fnofma(_mm512_load_pd(angle + c));
        const __m512d along = _mm512_mul_pd(Fv, sinCos.y);
        const __mmask8 partnerRight = _mm512_cmp_pd_mask(dx, zero, _CMP_LT_OQ);
        const __m512d toward = _mm512_mask_mov_pd(Negate(along), partnerRight, along);
        const __m512d across = Negate(_mm512_mul_pd(Fv, sinCos.x));
        _mm512_mask_storeu_pd(pullX + c, lanes, _mm512_mask_mov_pd(nothing, finite, toward));
        _mm512_mask_storeu_pd(pullY + c, lanes, _mm512_mask_mov_pd(nothing, finite, across));
    }
}
} // namespace

// Eight partners per vector, lane by lane the same operations on the same
// formats as PairPullOf: differences and squares in single precision,
// quotient, angle and pull in double. A last group of fewer than eight
// partners takes a vector with its unused lanes masked off.
void PullsAvx512(float xi, float yi, double miG, const float* xs, const float* ys, const float* ms,
                 std::size_t count, double* pullX, double* pullY)
{
    const Lanes b = {_mm256_set1_ps(xi), _mm256_set1_ps(yi), _mm512_set1_pd(miG)};
    alignas(64) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(64) double F[kChunk];     // N
    Adding<false> nothing = NothingToAdd();
    for (std::size_t k = 0; k < count; k += kChunk)
    {
        const std::size_t n = count - k < kChunk ? count - k : kChunk;
        QuotientsAndPulls(b, xs + k, ys + k, ms + k, n, angle, F);
        Angles(n, angle, nothing);
        Pulls(b, xs + k, n, angle, F, pullX + k, pullY + k, nothing);
    }
}

PullsAdded SumPullsAvx512(float xi, float yi, double miG, const float* xs, const float* ys,
                          const float* ms, std::size_t count, ForceSum f, bool stopAtMinusZero,
                          OtherPulls* other)
{
    const Lanes b = {_mm256_set1_ps(xi), _mm256_set1_ps(yi), _mm512_set1_pd(miG)};
    alignas(64) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(64) double F[kChunk];     // N
    return SumPullsByChunks<kChunk>(
        count, f, stopAtMinusZero, other,
        [&](std::size_t k, std::size_t left, double* pullX, double* pullY, auto& a) {
            const std::size_t n = left < kChunk ? left : kChunk;
            QuotientsAndPulls(b, xs + k, ys + k, ms + k, n, angle, F);
            Angles(n, angle, a);
            Pulls(b, xs + k, n, angle, F, pullX, pullY, a);
            return n;
        });
}
#endif
