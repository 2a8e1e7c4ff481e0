// The AVX rows of the Newtonian pull. Built with -mavx (never FMA, no
// floating-point contraction) and called only on processors with AVX; it uses
// no inline function or template from outside, so that none of its code can
// stand in for another file's.

#include "newtonPull.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cmath> // HUGE_VAL only: no function of it is called here

namespace
{
// G, m^3 kg^-1 s^-2: the value of constants.h, repeated here because this
// file includes nothing it could take code from; a test holds the two equal
// through the bits of the accelerations.
constexpr double kG = 6.67e-11;

// Lanes of yes where mask is set, else of no.
__m256d Select(__m256d mask, __m256d yes, __m256d no)
{
    return _mm256_or_pd(_mm256_and_pd(mask, yes), _mm256_andnot_pd(mask, no));
}

} // namespace

std::size_t NewtonRowsAvx(const NewtonRows& r, std::size_t first, std::size_t last)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);
    const __m256d sign = _mm256_set1_pd(-0.0);
    std::size_t i = first;
    for (; i + 4 <= last; i += 4)
    {
        const __m256d xi = _mm256_loadu_pd(r.x + i);
        const __m256d yi = _mm256_loadu_pd(r.y + i);
        __m256d ax = zero;
        __m256d ay = zero;
        for (std::size_t j = 0; j < r.n; ++j)
        {
            if (r.m[j] == 0.0)
                continue;
            const __m256d dx = _mm256_sub_pd(_mm256_set1_pd(r.x[j]), xi);
            const __m256d dy = _mm256_sub_pd(_mm256_set1_pd(r.y[j]), yi);
            const __m256d r2 = _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy));
            const __m256d k =
                _mm256_div_pd(_mm256_set1_pd(kG * r.m[j]), _mm256_mul_pd(r2, _mm256_sqrt_pd(r2)));
            const __m256d px = _mm256_mul_pd(k, dx);
            const __m256d py = _mm256_mul_pd(k, dy);
            const __m256d keep = _mm256_and_pd(
                _mm256_cmp_pd(r2, zero, _CMP_NEQ_UQ),
                _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, px), infinity, _CMP_LT_OQ),
                              _mm256_cmp_pd(_mm256_andnot_pd(sign, py), infinity, _CMP_LT_OQ)));
            ax = Select(keep, _mm256_add_pd(ax, px), ax);
            ay = Select(keep, _mm256_add_pd(ay, py), ay);
        }
        _mm256_storeu_pd(r.ax + i, ax);
        _mm256_storeu_pd(r.ay + i, ay);
    }
    return i;
}
#else
std::size_t NewtonRowsAvx(const NewtonRows& /*rows*/, std::size_t first, std::size_t /*last*/)
{
    return first;
}
#endif
