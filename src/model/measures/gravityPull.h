#ifndef PELASTRUM_GRAVITYPULL_H
#define PELASTRUM_GRAVITYPULL_H

#include <vector>

#include "univers.h"

/// The total Newtonian pull of the other bodies on one body: the sum over
/// partners j of G m_i m_j / r^2 along the line to each, in double from the
/// bodies' floats. A plain value; holds nothing of the universe.
struct GravityPull
{
    double ax = 0.0, ay = 0.0; ///< acceleration, m/s^2
    double fx = 0.0, fy = 0.0; ///< force, N: the acceleration times the body's mass

    /// The force's size, N.
    double Force() const;
    /// The acceleration's size, m/s^2.
    double Acceleration() const;

    /// The pull on body index of u, one body's row of NewtonAccelerations
    /// (the same bits): a massless partner pulls nothing, and a partner in
    /// the same place or whose pull is not finite adds nothing. A massless
    /// body is accelerated but feels no force. An index outside the table
    /// gives no pull. O(N).
    static GravityPull On(const univers& u, int index);

    /// The pull on every body of u, element i for body i (NewtonAccelerations
    /// on one core). O(N^2): the caller bounds N.
    static std::vector<GravityPull> OnEach(const univers& u);
};

#endif // PELASTRUM_GRAVITYPULL_H
