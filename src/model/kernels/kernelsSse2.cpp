// The kernels with SSE2, two lanes: every x86-64 processor has it. Built
// with the default flags; the lane type and the instantiation only.

#include "kernels.h"

#if defined(__x86_64__)
#include <emmintrin.h>

#include <sleef.h>

#include "laneKernels.h"

namespace
{
struct Sse2Lanes
{
    // A chunk of 32 partners takes 16 vectors, and each of the two adding passes adds (2 + 1) / 2
    // = 1 and 2 / 2 = 1 pending pull per vector: 32 in all.
    static constexpr std::size_t kWidth = 2;
    using Real = __m128d;
    using Single = __m128; // the low two lanes
    using Mask = __m128d;  // all ones or all zeros per lane

    // Unaligned, because rows start at any index, such as i + 1 in PotentialRowOver.
    PELASTRUM_LANE Real Load(const double* p) { return _mm_loadu_pd(p); }
    PELASTRUM_LANE Real LoadFirst(const double* p, std::size_t /*n, always 1*/)
    {
        // Reads 8 bytes and zeroes the upper lane. A partial vector of two lanes holds exactly one
        // value, so n needs no test.
        return _mm_load_sd(p);
    }
    PELASTRUM_LANE Single LoadSingles(const float* p)
    {
        // Reads just 8 bytes, the two floats, and zeroes the upper half; a full 16-byte load could
        // run past the end of the array.
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    PELASTRUM_LANE Single LoadSinglesFirst(const float* p, std::size_t /*n*/)
    {
        return _mm_load_ss(p);
    }
    PELASTRUM_LANE void Store(double* p, Real v) { _mm_storeu_pd(p, v); }
    PELASTRUM_LANE void StoreFirst(double* p, Real v, std::size_t /*n*/) { _mm_store_sd(p, v); }
    PELASTRUM_LANE Real Splat(double d) { return _mm_set1_pd(d); }
    PELASTRUM_LANE Single SplatSingle(float f) { return _mm_set1_ps(f); }

    PELASTRUM_LANE Real Add(Real a, Real b) { return _mm_add_pd(a, b); }
    PELASTRUM_LANE Real Sub(Real a, Real b) { return _mm_sub_pd(a, b); }
    PELASTRUM_LANE Real Mul(Real a, Real b) { return _mm_mul_pd(a, b); }
    PELASTRUM_LANE Real Div(Real a, Real b) { return _mm_div_pd(a, b); }
    PELASTRUM_LANE Real Sqrt(Real a) { return _mm_sqrt_pd(a); }
    PELASTRUM_LANE Single AddSingles(Single a, Single b) { return _mm_add_ps(a, b); }
    PELASTRUM_LANE Single SubSingles(Single a, Single b) { return _mm_sub_ps(a, b); }
    PELASTRUM_LANE Single MulSingles(Single a, Single b) { return _mm_mul_ps(a, b); }
    PELASTRUM_LANE Real Widen(Single a) { return _mm_cvtps_pd(a); }
    // Rounds by the processor's current rounding mode, to nearest unless something changes it.
    PELASTRUM_LANE Single Narrow(Real a) { return _mm_cvtpd_ps(a); }
    PELASTRUM_LANE Real Negate(Real a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
    // andnot complements its first operand, so the sign mask must come first.
    PELASTRUM_LANE Real Abs(Real a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }

    PELASTRUM_LANE Mask Less(Real a, Real b) { return _mm_cmplt_pd(a, b); }
    PELASTRUM_LANE Mask Greater(Real a, Real b) { return _mm_cmpgt_pd(a, b); }
    // Unlike the other comparisons this one is true for a NaN, so SharesAt keeps a NaN mass
    // instead of dropping it as massless.
    PELASTRUM_LANE Mask NotEqual(Real a, Real b) { return _mm_cmpneq_pd(a, b); }
    PELASTRUM_LANE Mask Ordered(Real a) { return _mm_cmpord_pd(a, a); }
    PELASTRUM_LANE Mask Both(Mask a, Mask b) { return _mm_and_pd(a, b); }
    PELASTRUM_LANE Mask FirstLanes(std::size_t n)
    {
        // Lane numbers compared with n: for n = 1, 0 < 1 holds and 1 < 1 does not, so only the low
        // lane is set.
        return _mm_cmplt_pd(_mm_setr_pd(0.0, 1.0), _mm_set1_pd(static_cast<double>(n)));
    }
    PELASTRUM_LANE Real Select(Mask m, Real yes, Real no)
    {
        // SSE2 has no blend instruction. The bitwise merge needs masks of all ones or all zeros in
        // each lane.
        return _mm_or_pd(_mm_and_pd(m, yes), _mm_andnot_pd(m, no));
    }
    // The cleared bits read as +0, even where a is a NaN or infinite.
    PELASTRUM_LANE Real Keep(Mask m, Real a) { return _mm_and_pd(m, a); }
    // The sum is worked out in both lanes and dropped where m is false, so a NaN in b does no harm
    // there.
    PELASTRUM_LANE Real AddWhere(Mask m, Real a, Real b) { return Select(m, Add(a, b), a); }

    PELASTRUM_LANE Real Asin(Real a) { return Sleef_cinz_asind2_u10sse2(a); }
    PELASTRUM_LANE void SinCos(Real a, Real& sine, Real& cosine)
    {
        const Sleef___m128d_2 sc = Sleef_cinz_sincosd2_u10sse2(a);
        sine = sc.x;
        cosine = sc.y;
    }
};
} // namespace

const PathKernels& KernelsSse2()
{
    static constexpr PathKernels kKernels = KernelsOver<Sse2Lanes>();
    return kKernels;
}
#endif
