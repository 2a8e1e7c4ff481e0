#ifndef PELASTRUM_INTEGRATOR_H
#define PELASTRUM_INTEGRATOR_H

#include "integratorKind.h"
#include "phaseState.h"
#include "univers.h"

/// Steps a universe with the chosen integrator. Classic is the universe's own
/// step (univers::UpdateTime). Leapfrog and PEFRL step a double-precision
/// copy of the bodies (PhaseState) kept here between steps and write it back
/// rounded to single precision after every step; the copy is taken afresh
/// from the bodies after an edit (Invalidate) and whenever the bodies no
/// longer hold its rounded values. Every kind advances the universe's time by
/// the step in single precision, as Classic does. Each stepping thread needs
/// its own Integrator.
class Integrator
{
public:
    /// An integrator of the given kind with no state yet.
    explicit Integrator(IntegratorKind startKind = IntegratorKind::Classic) : kind(startKind) {}

    /// The kind in use.
    IntegratorKind GetKind() const { return kind; }
    /// Switches to kind; the next step starts afresh from the bodies.
    void SetKind(IntegratorKind newKind);

    /// The universe was edited: the next step starts afresh from its bodies.
    void Invalidate() { fresh = false; }

    /// Advances universe by deltat seconds (negative steps back in time with
    /// the symplectic kinds). universe is borrowed for the call.
    void Step(univers& universe, float deltat);

    /// The double-precision state after the last Leapfrog or PEFRL step; empty
    /// before the first one.
    const PhaseState& GetState() const { return state; }

private:
    void StepLeapfrog(double h);
    void StepPefrl(double h);

    IntegratorKind kind;
    PhaseState state;   // Leapfrog and PEFRL: the bodies in double precision
    bool fresh = false; // state and its accelerations belong to the bodies as they are
};

#endif // PELASTRUM_INTEGRATOR_H
