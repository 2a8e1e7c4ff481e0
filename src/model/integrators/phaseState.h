#ifndef PELASTRUM_PHASESTATE_H
#define PELASTRUM_PHASESTATE_H

#include <cstddef>
#include <vector>

#include "systemeTab.h"

/// The bodies' positions and velocities in double precision, kept beside a
/// universe by the integrators that step in double precision. The bodies
/// themselves always hold these values rounded to single precision. Plain
/// data: element i of every vector belongs to body i.
struct PhaseState
{
    std::vector<double> x, y;   ///< positions, m
    std::vector<double> vx, vy; ///< velocities, m/s
    std::vector<double> m;      ///< masses, kg
    std::vector<double> ax, ay; ///< accelerations at the positions, m/s^2 (NewtonAccelerations)

    /// Number of bodies held.
    std::size_t Count() const { return x.size(); }

    /// Takes every body's position, velocity and mass from bodies (exact: a
    /// float widens to a double without rounding); accelerations are zeroed.
    void Load(const systemeTab& bodies);

    /// Writes the positions and velocities, rounded to single precision, into
    /// bodies, which must hold Count() bodies. The velocities go through
    /// SetVx and SetVy, so each body's old velocity is the one before this step.
    void Store(systemeTab& bodies) const;

    /// True when bodies holds Count() bodies and each one's position,
    /// velocity and mass are this state's values rounded to single precision:
    /// nobody has changed the bodies since the last Store.
    bool Matches(const systemeTab& bodies) const;
};

#endif // PELASTRUM_PHASESTATE_H
