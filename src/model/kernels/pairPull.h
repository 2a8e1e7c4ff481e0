#ifndef PELASTRUM_PAIRPULL_H
#define PELASTRUM_PAIRPULL_H

// The per-pair arithmetic of the Classic gravity step: what a pair's pull is
// and the kernels that work pulls out, one set per instruction-set path
// (kernels.h). Every path rounds at the same points and takes its
// trigonometry from the same bit-wise consistent, FMA-free family of the
// vector maths library, so all of them give the same bits on every machine.
//
// Nothing here is inline or a template: the kernels' source files are built
// for their instruction sets, and no code of them may end up shared with the
// other paths.

#include <cstddef>

/// Pull of one partner on the body being stepped, N, as the two double terms
/// the force sums add: signs folded in (a - b equals a + (-b) exactly), and
/// -0.0 for a pair that adds nothing, which leaves any sum exactly as it was.
struct PairPull
{
    double x; ///< N, added to the x force sum
    double y; ///< N, added to the y force sum
};

/// Force sums on one body, N, in single precision as the step keeps them.
struct ForceSum
{
    float x; ///< N
    float y; ///< N
};

/// What a PullsSumKernel did: the sums it reached and how many partners,
/// from the first, it added to get there.
struct PullsAdded
{
    ForceSum sum;      ///< N
    std::size_t count; ///< partners added
};

/// Pulls worked out earlier for another body, none of them from a massless
/// partner, which a PullsSumKernel adds to that body's sums in order while
/// it works on its own: two chains of additions side by side.
struct OtherPulls
{
    const double* pullX; ///< N, count of them; borrowed
    const double* pullY; ///< N, count of them; borrowed
    std::size_t count;
    ForceSum sum; ///< N: the other body's sums, the pulls added on return
};

/// Pull of a partner at (xj, yj) (m) of mass mj (kg) on a body at (xi, yi)
/// (m) whose mass (kg, 1 for a test particle) times G is miG (m^3 s^-2).
/// A pair in the same place, or with a pull beyond the float range, gives
/// -0.0 twice. One pair at a time, on the plain C path: the rounding points
/// are those of the kernels (laneKernels.h), where they are spelled out.
PairPull PairPullOf(float xi, float yi, double miG, float xj, float yj, float mj);

/// Works out the pulls (N) of count partners on a body at (xi, yi) (m) whose
/// mass times G is miG (m^3 s^-2): partner k stands at (xs[k], ys[k]) (m)
/// with mass ms[k] (kg) and its pull, as PairPullOf gives it, goes to
/// pullX[k] and pullY[k]. Every array is borrowed for the call and holds
/// count entries.
using PullsKernel = void (*)(float xi, float yi, double miG, const float* xs, const float* ys,
                             const float* ms, std::size_t count, double* pullX, double* pullY);

/// Adds to the sums f (N) on a body at (xi, yi) (m) with pull factor miG
/// (m^3 s^-2) the pulls of count partners (xs, ys, ms as for a PullsKernel),
/// one after the other from partner 0: each pull widened sum plus pull in
/// double, rounded back to float. With stopAtMinusZero it stops right after
/// a partner that leaves either sum at -0. Arrays borrowed for the call;
/// other (borrowed, may be null) gets all its pulls added in any case.
using PullsSumKernel = PullsAdded (*)(float xi, float yi, double miG, const float* xs,
                                      const float* ys, const float* ms, std::size_t count,
                                      ForceSum f, bool stopAtMinusZero, OtherPulls* other);

#endif // PELASTRUM_PAIRPULL_H
