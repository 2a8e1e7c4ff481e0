// The kernels with AVX, four lanes. This file alone is built with -mavx
// (never FMA, no floating-point contraction) and runs only on processors
// found to have AVX; the lane type and the instantiation only.

#include "kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <sleef.h>

#include "laneKernels.h"

namespace
{
// The lane type that KernelsOver builds this path's kernels from. A Real holds four doubles and a
// Single four floats, so Widen and Narrow convert lane for lane. Masks are ordinary vectors, which
// is why combining and choosing are bitwise operations.
struct AvxLanes
{
    static constexpr std::size_t kWidth = 4;
    using Real = __m256d;
    using Single = __m128;
    using Mask = __m256d; // all ones or all zeros per lane

    PELASTRUM_LANE Real Load(const double* p) { return _mm256_loadu_pd(p); }
    PELASTRUM_LANE Real LoadFirst(const double* p, std::size_t n)
    {
        return LoadFirstPadded<AvxLanes>(p, n);
    }
    PELASTRUM_LANE Single LoadSingles(const float* p) { return _mm_loadu_ps(p); }
    PELASTRUM_LANE Single LoadSinglesFirst(const float* p, std::size_t n)
    {
        return LoadSinglesFirstPadded<AvxLanes>(p, n);
    }
    PELASTRUM_LANE void Store(double* p, Real v) { _mm256_storeu_pd(p, v); }
    PELASTRUM_LANE void StoreFirst(double* p, Real v, std::size_t n)
    {
        StoreFirstPadded<AvxLanes>(p, v, n);
    }
    PELASTRUM_LANE Real Splat(double d) { return _mm256_set1_pd(d); }
    PELASTRUM_LANE Single SplatSingle(float f) { return _mm_set1_ps(f); }

    PELASTRUM_LANE Real Add(Real a, Real b) { return _mm256_add_pd(a, b); }
    PELASTRUM_LANE Real Sub(Real a, Real b) { return _mm256_sub_pd(a, b); }
    PELASTRUM_LANE Real Mul(Real a, Real b) { return _mm256_mul_pd(a, b); }
    PELASTRUM_LANE Real Div(Real a, Real b) { return _mm256_div_pd(a, b); }
    PELASTRUM_LANE Real Sqrt(Real a) { return _mm256_sqrt_pd(a); }
    PELASTRUM_LANE Single AddSingles(Single a, Single b) { return _mm_add_ps(a, b); }
    PELASTRUM_LANE Single SubSingles(Single a, Single b) { return _mm_sub_ps(a, b); }
    PELASTRUM_LANE Single MulSingles(Single a, Single b) { return _mm_mul_ps(a, b); }
    PELASTRUM_LANE Real Widen(Single a) { return _mm256_cvtps_pd(a); }
    PELASTRUM_LANE Single Narrow(Real a) { return _mm256_cvtpd_ps(a); }
    // Flips the sign bit alone, so 0.0 gives -0.0, which 0.0 - a would not.
    PELASTRUM_LANE Real Negate(Real a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
    // andnot inverts its first operand: the sign bit is cleared and the other bits stay.
    PELASTRUM_LANE Real Abs(Real a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }

    PELASTRUM_LANE Mask Less(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    PELASTRUM_LANE Mask Greater(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    // Unordered, as != is in C++: a NaN lane counts as not equal, whereas Less and Greater are
    // false for it.
    PELASTRUM_LANE Mask NotEqual(Real a, Real b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    // A value compared with itself is unordered only when it is NaN, so infinities pass.
    PELASTRUM_LANE Mask Ordered(Real a) { return _mm256_cmp_pd(a, a, _CMP_ORD_Q); }
    PELASTRUM_LANE Mask Both(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    PELASTRUM_LANE Mask FirstLanes(std::size_t n)
    {
        // Lane i is on when i < n: n = 3 gives on, on, on, off, and n = 0 none.
        return Less(_mm256_setr_pd(0.0, 1.0, 2.0, 3.0), Splat(static_cast<double>(n)));
    }
    // Bit operations rather than a blend: the compiler turns a blend on a
    // comparison into per-lane branches when it lacks 256-bit integer compares.
    PELASTRUM_LANE Real Select(Mask m, Real yes, Real no)
    {
        return _mm256_or_pd(_mm256_and_pd(m, yes), _mm256_andnot_pd(m, no));
    }
    // Lanes that are off become +0.0 whatever a held there, NaN included.
    PELASTRUM_LANE Real Keep(Mask m, Real a) { return _mm256_and_pd(m, a); }
    // Choosing after the sum leaves the lanes that are off bit for bit as they were; adding a
    // masked +0.0 instead would turn -0.0 into +0.0.
    PELASTRUM_LANE Real AddWhere(Mask m, Real a, Real b) { return Select(m, Add(a, b), a); }

    // Sleef's cinz functions work without fused multiply-add and give the same bits at every
    // vector width.
    PELASTRUM_LANE Real Asin(Real a) { return Sleef_cinz_asind4_u10avx(a); }
    PELASTRUM_LANE void SinCos(Real a, Real& sine, Real& cosine)
    {
        const Sleef___m256d_2 sc = Sleef_cinz_sincosd4_u10avx(a);
        sine = sc.x;
        cosine = sc.y;
    }
};
} // namespace

const PathKernels& KernelsAvx()
{
    // Built at compile time, so the returned reference stays valid for the whole run.
    static constexpr PathKernels kKernels = KernelsOver<AvxLanes>();
    return kKernels;
}
#endif
