#ifndef PELASTRUM_LANEKERNELS_H
#define PELASTRUM_LANEKERNELS_H

// The kernels of kernels.h, written once over a lane type L and built once
// per instruction set: each kernelsPATH.cpp defines its lane type and
// instantiates KernelsOver<L>() with it. Every lane does exactly the scalar
// operations in the scalar formats, so every width gives the same bits.
//
// A lane type L has (all static, each a single instruction or a call of the
// maths library where the set has one):
//   kWidth                    lanes per vector: 1, 2, 4 or 8
//   Real, Single, Mask        kWidth doubles, floats, truth values
//   Load(p), LoadFirst(p, n)  doubles from p; the first n lanes only, zeros
//                             after them and nothing read past them
//   LoadSingles, LoadSinglesFirst   the same for floats
//   Store(p, v), StoreFirst(p, v, n)   the lanes of v, or the first n
//   Splat(d), SplatSingle(f)  every lane d, f
//   Add Sub Mul Div Sqrt (Real); AddSingles SubSingles MulSingles (Single)
//   Widen(Single) -> Real (exact), Narrow(Real) -> Single (to nearest)
//   Negate(v), Abs(v)         the sign flipped, cleared: bit operations
//   Less, Greater             ordered comparisons (false where a NaN is)
//   NotEqual                  true where a NaN is
//   Ordered(v)                true where v is not a NaN
//   Both(a, b), FirstLanes(n) masks: a and b; the first n lanes
//   Select(m, yes, no), Keep(m, v) (v where m, +0 elsewhere),
//   AddWhere(m, a, b) (a + b where m, a elsewhere)
//   Asin(v), SinCos(v, sin, cos)   the maths library's 1-ULP, FMA-free
//                             "cinz" functions, whose bits are the same at
//                             every width (sin and cos from one call)
//   HighQuadDown(v)           (kWidth 8 only) lanes 4-7 of v in lanes 0-3
//
// Everything here has internal linkage and uses nothing inline from outside
// but singleRounding.h and pullChain.h, which have internal linkage too: no
// copy built for one instruction set can stand in for another file's. Never
// a template or inline function of the standard library for the same
// reason.

#include <cstddef>

#include "constants.h"
#include "kernels.h"
#include "pairPull.h"
#include "pullChain.h"
#include "singleRounding.h"

// Each lane operation is one instruction: inlined everywhere, whatever the
// optimiser's estimate of the kernels' size.
#define PELASTRUM_LANE static inline __attribute__((always_inline))
#define PELASTRUM_LAMBDA __attribute__((always_inline))

namespace
{
/// The first n (below kWidth) doubles of p, the lanes after them 0, for lane
/// types without masked loads: copied to a padded vector first.
template <class L> PELASTRUM_LANE typename L::Real LoadFirstPadded(const double* p, std::size_t n)
{
    alignas(64) double lanes[L::kWidth] = {};
    for (std::size_t k = 0; k < n; ++k)
        lanes[k] = p[k];
    return L::Load(lanes);
}

/// The same for floats.
template <class L>
PELASTRUM_LANE typename L::Single LoadSinglesFirstPadded(const float* p, std::size_t n)
{
    alignas(64) float lanes[L::kWidth] = {};
    for (std::size_t k = 0; k < n; ++k)
        lanes[k] = p[k];
    return L::LoadSingles(lanes);
}

/// The first n (below kWidth) lanes of v stored to p, nothing past them.
template <class L>
PELASTRUM_LANE void StoreFirstPadded(double* p, typename L::Real v, std::size_t n)
{
    alignas(64) double lanes[L::kWidth];
    L::Store(lanes, v);
    for (std::size_t k = 0; k < n; ++k)
        p[k] = lanes[k];
}

// ---------------------------------------------------------------- pair pulls

/// Partners worked out per pass: the trigonometry of a chunk is called back
/// to back, so that the processor overlaps the independent calls instead of
/// waiting on each chain of quotient, angle and pull in turn. A multiple of
/// every width.
constexpr std::size_t kChunk = 32;

/// The body whose pulls are worked out, in every lane.
template <class L> struct PulledBody
{
    typename L::Single xi, yi; ///< m
    typename L::Real miG;      ///< m^3 s^-2: its mass (1 kg for a test particle) times G
};

template <class L> PulledBody<L> PulledBodyOf(float xi, float yi, double miG)
{
    return {L::SplatSingle(xi), L::SplatSingle(yi), L::Splat(miG)};
}

/// The next vector of floats at p, of which left remain.
template <class L> PELASTRUM_LANE typename L::Single SinglesAt(const float* p, std::size_t left)
{
    return left >= L::kWidth ? L::LoadSingles(p) : L::LoadSinglesFirst(p, left);
}

/// Calls vector(c, left) for each vector of partners 0 ... n-1: left is
/// kWidth for every whole vector, known when it is inlined, and what remains
/// for a last, partial one.
template <class L, typename Vector>
PELASTRUM_INLINE_CHAIN void ByVectors(std::size_t n, Vector vector)
{
    std::size_t c = 0;
    for (; c + L::kWidth <= n; c += L::kWidth)
        vector(c, L::kWidth);
    if (c < n)
        vector(c, n - c);
}

/// First pass, partners 0 ... n-1: the clamped quotient dy / sqrt(r2) into q
/// and the pull (N), rounded to single precision, into F, both in double.
/// Differences and squares in single precision. Lanes past n are worked out
/// from zeros and never stored by Pulls.
template <class L>
PELASTRUM_INLINE_CHAIN void QuotientsAndPulls(const PulledBody<L>& b, const float* xs,
                                              const float* ys, const float* ms, std::size_t n,
                                              double* q, double* F)
{
    const typename L::Real one = L::Splat(1.0);
    const typename L::Real minusOne = L::Splat(-1.0);
    ByVectors<L>(n, [&](std::size_t c, std::size_t left) PELASTRUM_LAMBDA {
        const typename L::Single dx = L::SubSingles(b.xi, SinglesAt<L>(xs + c, left));
        const typename L::Single dy = L::SubSingles(b.yi, SinglesAt<L>(ys + c, left));
        const typename L::Single r2 = L::AddSingles(L::MulSingles(dy, dy), L::MulSingles(dx, dx));
        const typename L::Real r2d = L::Widen(r2);
        typename L::Real qv = L::Div(L::Widen(dy), L::Sqrt(r2d));
        // Rounding can push |q| just past 1 for (nearly) equal x; the angle
        // stays on the line between the bodies instead of losing its y part.
        // Ordered comparisons: a NaN quotient stays NaN.
        qv = L::Select(L::Greater(qv, one), one, qv);
        qv = L::Select(L::Less(qv, minusOne), minusOne, qv);
        L::Store(q + c, qv);
        const typename L::Real mj = L::Widen(SinglesAt<L>(ms + c, left));
        L::Store(F + c, L::Widen(L::Narrow(L::Div(L::Mul(b.miG, mj), r2d))));
    });
}

/// Pending pulls added to the sums per vector of partners in the angles'
/// pass and in the pulls' pass: a whole chunk's worth over the two.
template <class L> constexpr std::size_t kAddedInAngles = (L::kWidth + 1) / 2;
template <class L> constexpr std::size_t kAddedInPulls = L::kWidth / 2;

/// Second pass: each quotient in q (n rounded up to whole vectors) replaced
/// by its angle (rad), rounded to single precision, a NaN made +0.
template <class L, typename Add>
PELASTRUM_INLINE_CHAIN void Angles(std::size_t n, double* q, Add& a)
{
    for (std::size_t c = 0; c < n; c += L::kWidth)
    {
        AddSome(a, kAddedInAngles<L>);
        const typename L::Real alpha = L::Widen(L::Narrow(L::Asin(L::Load(q + c))));
        L::Store(q + c, L::Keep(L::Ordered(alpha), alpha));
    }
}

/// Last pass: the pulls (N) of partners 0 ... n-1 from the angles and the
/// pulls F, signs folded in (a - b equals a + (-b) exactly), -0 where F is
/// not finite: a coincident pair or a pull beyond the float range would
/// poison the universe with inf and NaN, so it adds nothing.
template <class L, typename Add>
PELASTRUM_INLINE_CHAIN void Pulls(const PulledBody<L>& b, const float* xs, std::size_t n,
                                  const double* angle, const double* F, double* pullX,
                                  double* pullY, Add& a)
{
    const typename L::Real nothing = L::Splat(-0.0);
    const typename L::Real infinity = L::Splat(__builtin_inf());
    const typename L::Real zero = L::Splat(0.0);
    ByVectors<L>(n, [&](std::size_t c, std::size_t left) PELASTRUM_LAMBDA {
        const typename L::Real dx = L::Widen(L::SubSingles(b.xi, SinglesAt<L>(xs + c, left)));
        const typename L::Real Fv = L::Load(F + c);
        const typename L::Mask finite = L::Less(L::Abs(Fv), infinity); // NaN: not
        AddSome(a, kAddedInPulls<L>);
        typename L::Real sine, cosine;
        L::SinCos(L::Load(angle + c), sine, cosine);
        const typename L::Real along = L::Mul(Fv, cosine);
        // Toward the partner along x: added when it lies at greater x.
        const typename L::Real toward = L::Select(L::Less(dx, zero), along, L::Negate(along));
        const typename L::Real across = L::Negate(L::Mul(Fv, sine));
        const typename L::Real px = L::Select(finite, toward, nothing);
        const typename L::Real py = L::Select(finite, across, nothing);
        if (left >= L::kWidth)
        {
            L::Store(pullX + c, px);
            L::Store(pullY + c, py);
        }
        else
        {
            L::StoreFirst(pullX + c, px, left);
            L::StoreFirst(pullY + c, py, left);
        }
    });
}

/// The PullsKernel over L.
template <class L>
void PullsOver(float xi, float yi, double miG, const float* xs, const float* ys, const float* ms,
               std::size_t count, double* pullX, double* pullY)
{
    const PulledBody<L> b = PulledBodyOf<L>(xi, yi, miG);
    alignas(64) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(64) double F[kChunk];     // N
    Adding<false> nothing = NothingToAdd();
    for (std::size_t k = 0; k < count; k += kChunk)
    {
        const std::size_t n = count - k < kChunk ? count - k : kChunk;
        QuotientsAndPulls<L>(b, xs + k, ys + k, ms + k, n, angle, F);
        Angles<L>(n, angle, nothing);
        Pulls<L>(b, xs + k, n, angle, F, pullX + k, pullY + k, nothing);
    }
}

/// The PullsSumKernel over L: each chunk's pulls added to the sums while the
/// next chunk's are worked out (pullChain.h).
template <class L>
PullsAdded SumPullsOver(float xi, float yi, double miG, const float* xs, const float* ys,
                        const float* ms, std::size_t count, ForceSum f, bool stopAtMinusZero,
                        OtherPulls* other)
{
    const PulledBody<L> b = PulledBodyOf<L>(xi, yi, miG);
    alignas(64) double angle[kChunk]; // the quotient, then the angle, rad
    alignas(64) double F[kChunk];     // N
    return SumPullsByChunks<kChunk>(
        count, f, stopAtMinusZero, other,
        [&](std::size_t k, std::size_t left, double* pullX, double* pullY, auto& a) {
            const std::size_t n = left < kChunk ? left : kChunk;
            QuotientsAndPulls<L>(b, xs + k, ys + k, ms + k, n, angle, F);
            Angles<L>(n, angle, a);
            Pulls<L>(b, xs + k, n, angle, F, pullX, pullY, a);
            return n;
        });
}

// ---------------------------------------------------------- Newtonian rows

/// Rows first ... first + kWidth - 1 (of which only the first rows are
/// stored; fewer than kWidth at the end): each lane adds up its own row over
/// every partner in increasing j, and a skipped pull leaves its sum as it was.
template <class L> void NewtonLanes(const NewtonRows& r, std::size_t first, std::size_t rows)
{
    using Real = typename L::Real;
    const Real zero = L::Splat(0.0);
    const Real infinity = L::Splat(__builtin_inf());
    const bool whole = rows >= L::kWidth;
    const Real xi = whole ? L::Load(r.x + first) : L::LoadFirst(r.x + first, rows);
    const Real yi = whole ? L::Load(r.y + first) : L::LoadFirst(r.y + first, rows);
    Real ax = zero;
    Real ay = zero;
    for (std::size_t j = 0; j < r.n; ++j)
    {
        if (r.m[j] == 0.0)
            continue;
        const Real dx = L::Sub(L::Splat(r.x[j]), xi);
        const Real dy = L::Sub(L::Splat(r.y[j]), yi);
        const Real r2 = L::Add(L::Mul(dx, dx), L::Mul(dy, dy));
        const Real k = L::Div(L::Splat(pelastrum::kGravitationalConstant * r.m[j]),
                              L::Mul(r2, L::Sqrt(r2))); // s^-2
        const Real px = L::Mul(k, dx);
        const Real py = L::Mul(k, dy);
        // A partner at distance 0 (the body itself among them) or a pull
        // that is not finite is skipped. NaN: not kept.
        const typename L::Mask keep =
            L::Both(L::NotEqual(r2, zero),
                    L::Both(L::Less(L::Abs(px), infinity), L::Less(L::Abs(py), infinity)));
        ax = L::AddWhere(keep, ax, px);
        ay = L::AddWhere(keep, ay, py);
    }
    if (whole)
    {
        L::Store(r.ax + first, ax);
        L::Store(r.ay + first, ay);
    }
    else
    {
        L::StoreFirst(r.ax + first, ax, rows);
        L::StoreFirst(r.ay + first, ay, rows);
    }
}

/// The NewtonRowsKernel over L: rows are independent of each other, so any
/// split of them between threads or lanes gives the same bits.
template <class L> void NewtonRowsOver(const NewtonRows& r, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; i += L::kWidth)
        NewtonLanes<L>(r, i, last - i);
}

// ----------------------------------------------------------- the potential

/// The shares m_j / r_ij (kg/m) of partners j ... j + kWidth - 1 of body
/// (xi, yi) when left (of them) remain: +0 for a massless partner, even
/// where 0 / r is not (r = 0); a NaN mass is not 0 and gives NaN. Lanes past
/// the end give -0, which leaves any sum as it was.
template <class L>
PELASTRUM_LANE typename L::Real SharesAt(const PotentialBodies& b, typename L::Real xi,
                                         typename L::Real yi, std::size_t j, std::size_t left)
{
    using Real = typename L::Real;
    const bool whole = left >= L::kWidth;
    const Real dx = L::Sub(whole ? L::Load(b.x + j) : L::LoadFirst(b.x + j, left), xi);
    const Real dy = L::Sub(whole ? L::Load(b.y + j) : L::LoadFirst(b.y + j, left), yi);
    const Real r = L::Sqrt(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)));
    const Real m = whole ? L::Load(b.m + j) : L::LoadFirst(b.m + j, left);
    const Real shares = L::Keep(L::NotEqual(m, L::Splat(0.0)), L::Div(m, r));
    return whole ? shares : L::Select(L::FirstLanes(left), shares, L::Splat(-0.0));
}

/// The PotentialRowKernel over L. Four running sums keep the divider and the
/// square root busy; the share of partner j goes to sum (j - i - 1) mod 4.
/// Widths up to 4 keep the four sums in 4 / kWidth vectors, one quad of
/// partners at a time; width 8 adds a vector's low four shares, then its high
/// four, to one vector whose low four lanes are the sums.
template <class L> double PotentialRowOver(const PotentialBodies& b, std::size_t i)
{
    using Real = typename L::Real;
    constexpr std::size_t kSums = 4;
    const Real xi = L::Splat(b.x[i]);
    const Real yi = L::Splat(b.y[i]);
    alignas(64) double sum[kSums > L::kWidth ? kSums : L::kWidth];
    std::size_t j = i + 1;
    if constexpr (L::kWidth <= kSums)
    {
        constexpr std::size_t kVectors = kSums / L::kWidth;
        Real acc[kVectors];
        for (std::size_t v = 0; v < kVectors; ++v)
            acc[v] = L::Splat(0.0);
        for (; j + kSums <= b.n; j += kSums)
            for (std::size_t v = 0; v < kVectors; ++v)
                acc[v] = L::Add(acc[v], SharesAt<L>(b, xi, yi, j + v * L::kWidth, L::kWidth));
        for (std::size_t v = 0; v < kVectors && j + v * L::kWidth < b.n; ++v)
            acc[v] =
                L::Add(acc[v], SharesAt<L>(b, xi, yi, j + v * L::kWidth, b.n - j - v * L::kWidth));
        for (std::size_t v = 0; v < kVectors; ++v)
            L::Store(sum + v * L::kWidth, acc[v]);
    }
    else
    {
        Real acc = L::Splat(0.0);
        const auto add = [&](Real shares) {
            acc = L::Add(acc, shares);
            acc = L::Add(acc, L::HighQuadDown(shares));
        };
        for (; j + L::kWidth <= b.n; j += L::kWidth)
            add(SharesAt<L>(b, xi, yi, j, L::kWidth));
        if (j < b.n)
            add(SharesAt<L>(b, xi, yi, j, b.n - j));
        L::Store(sum, acc);
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

/// The kernels of kernels.h over L.
template <class L> constexpr PathKernels KernelsOver()
{
    return {&PullsOver<L>, &SumPullsOver<L>, &NewtonRowsOver<L>, &PotentialRowOver<L>};
}
} // namespace

#endif // PELASTRUM_LANEKERNELS_H
