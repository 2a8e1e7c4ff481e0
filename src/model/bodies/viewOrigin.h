#ifndef PELASTRUM_VIEWORIGIN_H
#define PELASTRUM_VIEWORIGIN_H

// Plain arithmetic on model values only, like planeMapping.h: no toolkit GUI
// header may be included here.

#include "univers.h"

/// What the plane view is centred on: body `body`, or, with centreOfMass
/// set, the centre of mass of the bodies with mass (CentreOfMass), which
/// falls back on body 0 in a state that has no body with mass. A plain value;
/// any body index is accepted, and a state without that body has no origin.
class ViewOrigin
{
public:
    /// Where an origin is in one universe state.
    struct State
    {
        double x = 0.0, y = 0.0;   ///< position, m
        double vx = 0.0, vy = 0.0; ///< velocity, m/s
        /// Mass a body orbiting the origin circles about, kg: the origin
        /// body's own mass, or the total mass at the centre of mass.
        double mass = 0.0;
    };

    /// Centred on body originBody, or on the centre of mass when
    /// atCentreOfMass. Converts from a plain body index on purpose: an index
    /// is the usual origin.
    ViewOrigin(int originBody = 0, bool atCentreOfMass = false)
        : body(originBody), centreOfMass(atCentreOfMass)
    {
    }

    int body = 0;              ///< origin body index (when not on the centre of mass)
    bool centreOfMass = false; ///< centred on the centre of mass of the bodies with mass

    /// Where this origin is in state u. A body origin has the body's own
    /// position, velocity and mass (floats widened). False, with s untouched,
    /// when the body (body, or 0 for a centre of mass that falls back) is not
    /// in u.
    bool Locate(const univers& u, State& s) const;

    /// Whether u is seen from its centre of mass: the flag is set and u has
    /// bodies with mass (else the view falls back on body 0).
    bool OnCentreOfMass(const univers& u) const;
};

#endif // PELASTRUM_VIEWORIGIN_H
