#ifndef PELASTRUM_PULLCHAIN_H
#define PELASTRUM_PULLCHAIN_H

// The force sums of one body as the kernels carry them from pull to pull
// (a SumPair, singleRounding.h), added while the kernel works out the next
// pulls.
//
// Everything here has internal linkage: each kernel's source file, built for
// its own instruction set, gets a copy of its own, and no copy can stand in
// for another file's.

#include <cstddef>

#include "pairPull.h"
#include "singleRounding.h"

// The additions stay in registers only where the functions that carry the
// sums are inlined into the kernel's loop; the compiler is told so.
#define PELASTRUM_INLINE_CHAIN inline __attribute__((always_inline))

namespace
{
/// Pulls worked out by a kernel and waiting to be added to the sums, in
/// order: pullX[t], pullY[t] for t = next ... count-1 (N; borrowed).
struct PendingPulls
{
    const double* pullX = nullptr;
    const double* pullY = nullptr;
    std::size_t count = 0;
    std::size_t next = 0;
};

/// Adds up to n of the pending pulls to sum, in order. With stopAtMinusZero
/// it stops after a pull that leaves either sum at -0 and returns true.
PELASTRUM_INLINE_CHAIN bool AddPending(SumPair& sum, PendingPulls& pending, std::size_t n,
                                       bool stopAtMinusZero)
{
    // Worked on in locals: a vector may alias anything, so a sum kept behind
    // the reference would be stored and loaded again around every pull.
    SumPair s = sum;
    const double* const pullX = pending.pullX;
    const double* const pullY = pending.pullY;
    std::size_t t = pending.next;
    const std::size_t end = pending.count - t < n ? pending.count : t + n;
    bool stopped = false;
    if (!stopAtMinusZero)
    {
        for (; t < end; ++t)
            s = AddPull(s, pullX + t, pullY + t);
    }
    else
    {
        while (t < end && !stopped)
        {
            s = AddPull(s, pullX + t, pullY + t);
            ++t;
            stopped = MinusZeroIn(s);
        }
    }
    sum = s;
    pending.next = t;
    return stopped;
}

/// The sums of one body and the pulls waiting to be added to them, as a
/// kernel carries them through its passes; with kBeside, another body's
/// sums and pulls too (OtherPulls).
template <bool kBeside> struct Adding
{
    SumPair sum;          ///< N, x and y
    PendingPulls pending; ///< the previous chunk's pulls
    bool stopAtMinusZero;
    bool stopped;       ///< stopped after a partner that left a sum at -0
    SumPair otherSum;   ///< N: another body's sums (OtherPulls)
    PendingPulls other; ///< that body's pulls, worked out before
};

/// Another body's pulls added per pending pull of the kernel's own: a chain
/// of its own, which runs beside the kernel's and has fewer pulls left for
/// every pull the kernel works out.
constexpr std::size_t kOtherPerOwn = 2;

/// Adds the next n pending pulls, or fewer if fewer are left (nothing once
/// stopped), and kOtherPerOwn times as many of the other body's. A kernel
/// calls it between the calls of its trigonometry: the additions wait on one
/// another, the trigonometry does not, so spread out between its calls the
/// two keep the processor busy together.
template <bool kBeside> PELASTRUM_INLINE_CHAIN void AddSome(Adding<kBeside>& a, std::size_t n)
{
    if (!a.stopped)
        a.stopped = AddPending(a.sum, a.pending, n, a.stopAtMinusZero);
    if constexpr (kBeside)
        AddPending(a.otherSum, a.other, kOtherPerOwn * n, false);
}

/// An Adding for a kernel that only works out pulls.
Adding<false> NothingToAdd()
{
    const SumPair zero = PairOf(ForceSum{0.0f, 0.0f});
    return {zero, {}, false, false, zero, {}};
}

/// The loop of a PullsSumKernel: workOut(k, count - k, pullX, pullY, adding)
/// works out the pulls (N) of partners k, k+1, ... into pullX and pullY (at
/// most kChunk of them) while it adds the pending ones with AddSome, and
/// returns how many it worked out. Each chunk's pulls are added while the
/// next chunk's are worked out. f, count and stopAtMinusZero as for a
/// PullsSumKernel; a's pulls beside, if any, are all added on return.
template <std::size_t kChunk, bool kBeside, typename WorkOut>
PELASTRUM_INLINE_CHAIN PullsAdded SumPullsByChunks(std::size_t count, Adding<kBeside>& a,
                                                   WorkOut workOut)
{
    alignas(64) double pullX[2][kChunk]; // N: this chunk's and the one before
    alignas(64) double pullY[2][kChunk]; // N
    std::size_t pendingFrom = 0;         // the partner of the first pending pull
    std::size_t buffer = 0;
    for (std::size_t k = 0; k < count && !a.stopped; buffer ^= 1U)
    {
        const std::size_t n = workOut(k, count - k, pullX[buffer], pullY[buffer], a);
        AddSome(a, kChunk); // what the passes left over
        if (!a.stopped)
        {
            a.pending = {pullX[buffer], pullY[buffer], n, 0};
            pendingFrom = k;
        }
        k += n;
    }
    AddSome(a, kChunk);
    if constexpr (kBeside)
        AddPending(a.otherSum, a.other, a.other.count, false);
    return {SumOf(a.sum), pendingFrom + a.pending.next};
}

/// SumPullsByChunks for a PullsSumKernel's arguments, with or without
/// another body's pulls beside.
template <std::size_t kChunk, typename WorkOut>
PELASTRUM_INLINE_CHAIN PullsAdded SumPullsByChunks(std::size_t count, ForceSum f,
                                                   bool stopAtMinusZero, OtherPulls* other,
                                                   WorkOut workOut)
{
    if (other == nullptr)
    {
        Adding<false> a = {PairOf(f), {}, stopAtMinusZero, false, PairOf(ForceSum{0.0f, 0.0f}), {}};
        return SumPullsByChunks<kChunk>(count, a, workOut);
    }
    Adding<true> a = {PairOf(f),          {},
                      stopAtMinusZero,    false,
                      PairOf(other->sum), {other->pullX, other->pullY, other->count, 0}};
    const PullsAdded added = SumPullsByChunks<kChunk>(count, a, workOut);
    other->sum = SumOf(a.otherSum);
    return added;
}
} // namespace

#endif // PELASTRUM_PULLCHAIN_H
