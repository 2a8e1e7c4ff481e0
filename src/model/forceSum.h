#ifndef PELASTRUM_FORCESUM_H
#define PELASTRUM_FORCESUM_H

// One pull added to a body's force sums, one sum at a time, as the Classic
// step adds them on every path (pullChain.h holds the same for two sums in
// one register). Internal linkage: each file that adds sums gets its own
// copy, built with that file's instruction set.

#include <cmath>

#include "pairPull.h"

namespace
{
/// f plus the pull (pullX, pullY) (N): each sum widened, added in double and
/// rounded back to float.
inline ForceSum AddPull(ForceSum f, double pullX, double pullY)
{
    return {static_cast<float>(static_cast<double>(f.x) + pullX),
            static_cast<float>(static_cast<double>(f.y) + pullY)};
}

/// True when either sum is -0: a massless partner's zero pull then still
/// changes it (+0 plus a zero of either sign is +0; -0 plus +0 is +0).
inline bool MinusZeroIn(ForceSum f)
{
    return (f.x == 0.0f && std::signbit(f.x)) || (f.y == 0.0f && std::signbit(f.y));
}
} // namespace

#endif // PELASTRUM_FORCESUM_H
