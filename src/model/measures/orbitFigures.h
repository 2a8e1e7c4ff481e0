#ifndef PELASTRUM_ORBITFIGURES_H
#define PELASTRUM_ORBITFIGURES_H

// The figures of a body's orbit about the body that pulls it most, as the
// two-body problem gives them from the pair's present positions and
// velocities (the osculating orbit). Plain arithmetic: no GUI header here.

#include <optional>

#include "systemeTab.h"

/// The osculating two-body orbit of one body about another.
struct OrbitFigures
{
    int attractor = -1;       ///< the body orbited (DominantAttractor); -1 when not from a table
    bool bound = false;       ///< the specific orbital energy is negative: an ellipse
    double energy = 0.0;      ///< specific orbital energy, J/kg: v^2 / 2 - mu / r
    double eccentricity = 0;  ///< 0 for a circle, below 1 for an ellipse, 1 and more unbound
    double periapsis = 0.0;   ///< closest distance, m (any orbit)
    double semiMajorAxis = 0; ///< m; bound orbits only
    double period = 0.0;      ///< s; bound orbits only
    double apoapsis = 0.0;    ///< farthest distance, m; bound orbits only
};

/// The orbit of a body at relative position (rx, ry) m moving at relative
/// velocity (vx, vy) m/s about a centre of gravitational parameter mu
/// (G times the pair's total mass, m^3/s^2, positive), from the energy
/// and the eccentricity vector e = ((v^2 - mu/r) r - (r . v) v) / mu:
/// a = -mu / (2 energy), T = 2 pi sqrt(a^3 / mu), q = h^2 / (mu (1 + e))
/// with h = rx vy - ry vx, Q = a (1 + e). Empty when mu is not positive or r
/// is 0 or a value is not finite.
std::optional<OrbitFigures> OsculatingOrbit(double mu, double rx, double ry, double vx, double vy);

/// The body that pulls body index hardest (largest G m / d^2 among the other
/// bodies with positive mass, at a distance above 0); -1 when there is none
/// or index is outside the table.
int DominantAttractor(const systemeTab& bodies, int index);

/// The osculating orbit of body index about its dominant attractor (their
/// relative state, mu = G (m1 + m2), values widened from the bodies'
/// floats); empty when it has none.
std::optional<OrbitFigures> OrbitOf(const systemeTab& bodies, int index);

#endif // PELASTRUM_ORBITFIGURES_H
