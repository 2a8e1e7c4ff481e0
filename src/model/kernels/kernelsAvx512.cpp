// The kernels with AVX-512F, eight lanes. This file alone is built with
// -mavx512f (never -mfma, no floating-point contraction) and runs only on
// processors found to have AVX-512F; the lane type and the instantiation
// only. AVX-512F instructions alone: the bit operations on doubles of
// AVX-512DQ are done on the integer view of the lanes, and masks are mask
// registers, which also load and store the first lanes of a vector.

#include "kernels.h"

#if defined(__x86_64__)
#include "avx512Intrinsics.h"

#include <sleef.h>

#include "laneKernels.h"

namespace
{
// The eight-lane type for KernelsOver. A mask is one bit per lane, so partial loads, partial
// stores and conditional sums are single masked instructions rather than padded copies or bitwise
// blends.
struct Avx512Lanes
{
    static constexpr std::size_t kWidth = 8;
    using Real = __m512d;
    using Single = __m256;
    using Mask = __mmask8;

    PELASTRUM_LANE Real Load(const double* p) { return _mm512_loadu_pd(p); }
    PELASTRUM_LANE Real LoadFirst(const double* p, std::size_t n)
    {
        // Lanes from n on read as +0.0 and their memory is not accessed, so p needs only n
        // readable doubles.
        return _mm512_maskz_loadu_pd(FirstLanes(n), p);
    }
    PELASTRUM_LANE Single LoadSingles(const float* p) { return _mm256_loadu_ps(p); }
    PELASTRUM_LANE Single LoadSinglesFirst(const float* p, std::size_t n)
    {
        // A masked load of a 256-bit vector would need AVX-512VL. The 512-bit load is used
        // instead, with at most its low eight lanes enabled, and the cast keeps the low half.
        return _mm512_castps512_ps256(
            _mm512_maskz_loadu_ps(static_cast<__mmask16>(FirstLanes(n)), p));
    }
    PELASTRUM_LANE void Store(double* p, Real v) { _mm512_storeu_pd(p, v); }
    PELASTRUM_LANE void StoreFirst(double* p, Real v, std::size_t n)
    {
        // Memory from p + n on keeps its contents.
        _mm512_mask_storeu_pd(p, FirstLanes(n), v);
    }
    PELASTRUM_LANE Real Splat(double d) { return _mm512_set1_pd(d); }
    PELASTRUM_LANE Single SplatSingle(float f) { return _mm256_set1_ps(f); }

    PELASTRUM_LANE Real Add(Real a, Real b) { return _mm512_add_pd(a, b); }
    PELASTRUM_LANE Real Sub(Real a, Real b) { return _mm512_sub_pd(a, b); }
    PELASTRUM_LANE Real Mul(Real a, Real b) { return _mm512_mul_pd(a, b); }
    PELASTRUM_LANE Real Div(Real a, Real b) { return _mm512_div_pd(a, b); }
    PELASTRUM_LANE Real Sqrt(Real a) { return _mm512_sqrt_pd(a); }
    PELASTRUM_LANE Single AddSingles(Single a, Single b) { return _mm256_add_ps(a, b); }
    PELASTRUM_LANE Single SubSingles(Single a, Single b) { return _mm256_sub_ps(a, b); }
    PELASTRUM_LANE Single MulSingles(Single a, Single b) { return _mm256_mul_ps(a, b); }
    PELASTRUM_LANE Real Widen(Single a) { return _mm512_cvtps_pd(a); }
    PELASTRUM_LANE Single Narrow(Real a) { return _mm512_cvtpd_ps(a); }
    PELASTRUM_LANE Real Negate(Real a)
    {
        // Only the sign bit changes, so +0.0 becomes -0.0 as on the AVX path.
        return _mm512_castsi512_pd(
            _mm512_xor_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(Splat(-0.0))));
    }
    // This one belongs to AVX-512F itself, so it needs no integer view in the source.
    PELASTRUM_LANE Real Abs(Real a) { return _mm512_abs_pd(a); }

    PELASTRUM_LANE Mask Less(Real a, Real b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    PELASTRUM_LANE Mask Greater(Real a, Real b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    // True for NaN lanes, unlike the two ordered comparisons above.
    PELASTRUM_LANE Mask NotEqual(Real a, Real b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_UQ); }
    PELASTRUM_LANE Mask Ordered(Real a) { return _mm512_cmp_pd_mask(a, a, _CMP_ORD_Q); }
    PELASTRUM_LANE Mask Both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
    PELASTRUM_LANE Mask FirstLanes(std::size_t n)
    {
        // n = 3 gives (1 << 3) - 1 = 7, the low three bits, and n = 0 an empty mask. The test on n
        // also keeps the shift below the width of an unsigned, beyond which it is undefined.
        return static_cast<Mask>(n >= kWidth ? 0xFFU : (1U << n) - 1U);
    }
    // The fallback comes first in the intrinsic: lanes with a clear bit take no.
    PELASTRUM_LANE Real Select(Mask m, Real yes, Real no) { return _mm512_mask_mov_pd(no, m, yes); }
    PELASTRUM_LANE Real Keep(Mask m, Real a) { return _mm512_maskz_mov_pd(m, a); }
    // The first a is what lanes with a clear bit return, unchanged even when it is -0.0.
    PELASTRUM_LANE Real AddWhere(Mask m, Real a, Real b) { return _mm512_mask_add_pd(a, m, a, b); }
    PELASTRUM_LANE Real HighQuadDown(Real a)
    {
        // Picks 128-bit blocks 2, 3, 2, 3, so lanes 0 to 7 become 4, 5, 6, 7, 4, 5, 6, 7: the
        // upper four now also stand in the lower half.
        return _mm512_shuffle_f64x2(a, a, _MM_SHUFFLE(3, 2, 3, 2));
    }

    // AVX-512F brings fused multiply-add with it, so the nofma build is named explicitly to round
    // as the AVX path does.
    PELASTRUM_LANE Real Asin(Real a) { return Sleef_cinz_asind8_u10avx512fnofma(a); }
    PELASTRUM_LANE void SinCos(Real a, Real& sine, Real& cosine)
    {
        const Sleef___m512d_2 sc = Sleef_cinz_sincosd8_u10avx512fnofma(a);
        sine = sc.x;
        cosine = sc.y;
    }
};
} // namespace

const PathKernels& KernelsAvx512()
{
    static constexpr PathKernels kKernels = KernelsOver<Avx512Lanes>();
    return kKernels;
}
#endif
