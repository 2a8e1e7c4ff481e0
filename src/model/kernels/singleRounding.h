#ifndef PELASTRUM_SINGLEROUNDING_H
#define PELASTRUM_SINGLEROUNDING_H

// Rounding a double to single precision where the step's bits depend on it,
// written so that no optimiser can leave the rounding out.
//
// Why not static_cast<float>: GCC 12 at -O3 (and at -O2 where it vectorises
// straight-line code) pairs the x and y force sums of a chain such as
//     x = float(double(x) + px0); x = float(double(x) + px1); ...
// into one vector and then folds each narrowing-and-widening pair away, so
// the sums stay in double and are rounded once at the end. Two additions are
// enough to show it; clang rounds as written. It is a fault of the compiler:
// a conversion to float must round whatever the optimisation level. A
// conversion intrinsic is a target builtin that the optimiser does not
// simplify, so every narrowing the step's results depend on goes through
// ToSingle or the pair of sums below (tests/model/kernels/fpContract_test.cpp
// holds a chain that the fault changes).
//
// Everything here has internal linkage: each file gets its own copy, built
// with that file's instruction set, and no copy can stand in for another
// file's (the kernels' files are built for AVX and AVX-512).

#include <cstddef>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "pairPull.h"

namespace
{
/// v rounded to the nearest float (ties to even), at any optimisation level.
inline float ToSingle(double v)
{
#if defined(__x86_64__)
    return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(v)));
#else
    // Elsewhere the kernels' files are built with -fno-tree-slp-vectorize
    // under GCC (sources.cmake), which keeps the pairs apart.
    return static_cast<float>(v);
#endif
}

#if defined(__x86_64__)
/// One body's two force sums as the step carries them from pull to pull: x
/// in lane 0 and y in lane 1 of one register, so that a pull costs one
/// widening, one addition and one narrowing for both.
using SumPair = __m128;

/// The sums f (N) as a SumPair.
inline SumPair PairOf(ForceSum f)
{
    return _mm_setr_ps(f.x, f.y, 0.0f, 0.0f);
}

/// The sums of s, back as a ForceSum (N).
inline ForceSum SumOf(SumPair s)
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, s);
    return {lanes[0], lanes[1]};
}

/// s plus the pull (*pullX, *pullY) (N): each sum widened, added in double
/// and rounded back to float.
inline SumPair AddPull(SumPair s, const double* pullX, const double* pullY)
{
    const __m128d pull = _mm_loadh_pd(_mm_load_sd(pullX), pullY);
    return _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(s), pull));
}

/// True when either sum of s is -0: a massless partner's zero pull then still
/// changes it (+0 plus a zero of either sign is +0; -0 plus +0 is +0).
inline bool MinusZeroIn(SumPair s)
{
    const __m128i minusZero = _mm_set1_epi32(static_cast<int>(0x80000000U));
    return (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(s), minusZero))) &
            3) != 0;
}
#else
struct SumPair
{
    float x, y; // N
};

inline SumPair PairOf(ForceSum f)
{
    return {f.x, f.y};
}

inline ForceSum SumOf(SumPair s)
{
    return {s.x, s.y};
}

inline SumPair AddPull(SumPair s, const double* pullX, const double* pullY)
{
    return {ToSingle(static_cast<double>(s.x) + *pullX),
            ToSingle(static_cast<double>(s.y) + *pullY)};
}

inline bool MinusZeroIn(SumPair s)
{
    return (s.x == 0.0f && __builtin_signbit(s.x)) || (s.y == 0.0f && __builtin_signbit(s.y));
}
#endif

/// The sums f plus the pull (pullX, pullY) (N), as AddPull adds it.
inline ForceSum AddPull(ForceSum f, double pullX, double pullY)
{
    return SumOf(AddPull(PairOf(f), &pullX, &pullY));
}

/// True when either sum of f is -0 (as MinusZeroIn above).
inline bool MinusZeroIn(ForceSum f)
{
    return MinusZeroIn(PairOf(f));
}
} // namespace

#endif // PELASTRUM_SINGLEROUNDING_H
