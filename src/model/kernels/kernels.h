#ifndef PELASTRUM_KERNELS_H
#define PELASTRUM_KERNELS_H

// The numeric kernels of the step, the Newtonian pull and the energy, one
// set per instruction-set path. Each kernel is written once over a lane type
// (laneKernels.h) and built once per path in a file of its own
// (kernelsPurec.cpp, kernelsSse2.cpp, kernelsAvx.cpp, kernelsAvx512.cpp), so
// every path rounds at the same points and gives the same bits.

#include <cstddef>

#include "pairPull.h"

enum class MathPath; // mathPath.h

/// The arrays a row kernel of the Newtonian pull reads and writes, all
/// borrowed: n bodies' positions (m) and masses (kg), and the accelerations
/// (m/s^2) it writes.
struct NewtonRows
{
    const double* x;
    const double* y;
    const double* m;
    std::size_t n;
    double* ax;
    double* ay;
};

/// Works out the accelerations of rows first ... last - 1: row i is
/// a_i = sum over j of G m_j (x_j - x_i) / r^3 in double precision, added up
/// in increasing j; a massless partner, a partner in the same place and a
/// pull that is not finite add nothing.
using NewtonRowsKernel = void (*)(const NewtonRows& rows, std::size_t first, std::size_t last);

/// The arrays a kernel of the potential's rows reads, all borrowed: n
/// bodies' positions (m) and masses (kg).
struct PotentialBodies
{
    const double* x;
    const double* y;
    const double* m;
    std::size_t n;
};

/// Row i of the potential: the sum over later partners j of m_j / r_ij
/// (kg/m), a massless partner's share +0. The shares go into four running
/// sums by (j - i - 1) mod 4, in increasing j, added at the end as
/// (s0 + s1) + (s2 + s3): the order every path keeps.
using PotentialRowKernel = double (*)(const PotentialBodies& bodies, std::size_t i);

/// The kernels of one instruction-set path (static, never freed).
struct PathKernels
{
    PullsKernel pulls;               ///< the Classic step's pulls alone
    PullsSumKernel sums;             ///< its pulls added to a body's sums as they are worked out
    NewtonRowsKernel newtonRows;     ///< the Newtonian accelerations of a range of rows
    PotentialRowKernel potentialRow; ///< one row of the potential energy's sum
};

/// The kernels of path; path must run on this processor.
const PathKernels& KernelsOf(MathPath path);

/// Each path's set, built in its own file; only for processors that run it.
const PathKernels& KernelsPurec();
#if defined(__x86_64__)
const PathKernels& KernelsSse2();
const PathKernels& KernelsAvx();
const PathKernels& KernelsAvx512();
#endif

#endif // PELASTRUM_KERNELS_H
