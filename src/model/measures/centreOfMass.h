#ifndef PELASTRUM_CENTREOFMASS_H
#define PELASTRUM_CENTREOFMASS_H

#include "univers.h"

/// The centre of mass of the bodies of a universe that have mass: their
/// mass-weighted mean position and velocity, and their total mass. Worked in
/// double from the bodies' floats. A plain value; holds nothing of the
/// universe it was found in.
class CentreOfMass
{
public:
    double x = 0.0, y = 0.0;   ///< position, m
    double vx = 0.0, vy = 0.0; ///< velocity, m/s
    double mass = 0.0;         ///< total mass of the bodies counted, kg

    /// The centre of mass of the bodies of u whose mass is not 0 (test
    /// particles pull nothing and do not count) and whose mass, position and
    /// velocity are finite. False, with c untouched, when there is no such
    /// body, when their masses add up to 0 (negative masses) or when the
    /// result is not finite.
    static bool Find(const univers& u, CentreOfMass& c);
};

#endif // PELASTRUM_CENTREOFMASS_H
