#ifndef PELASTRUM_RANGEGUARD_H
#define PELASTRUM_RANGEGUARD_H

#include <string>

#include "integrator.h"
#include "univers.h"

/// True when the time and every body's position and velocity are finite.
bool IsFinite(const univers& universe);

/// True when universe is finite and yet even the smallest positive time step
/// (the smallest subnormal float, s) of an integrator of kind carries it out
/// of the range of numbers: the bodies themselves sit or move at the edge of
/// that range, and no smaller step can help. Worked out on a copy; universe
/// is only read.
bool LeavesRangeAtAnyStep(const univers& universe, IntegratorKind kind);

/// The message for a universe that LeavesRangeAtAnyStep, in place of the
/// advice to make the step smaller.
std::string AnyStepLeavesRangeText();

/// Steps a universe and refuses a step that would carry it out of the range
/// of single-precision numbers: a time step large enough sends positions and
/// velocities to infinity, and a universe in that state can be neither drawn
/// nor saved and read back.
class RangeGuard
{
public:
    /// Advances universe by deltat seconds (univers::UpdateTime). When the
    /// universe was finite before and is not after, puts it back exactly as it
    /// was before the step and returns false; true otherwise. universe is
    /// borrowed for the call only.
    bool Step(univers& universe, float deltat);
    /// The same with integrator's step in place of the universe's own; a
    /// refused step is taken back in integrator too (Integrator::TakeBack):
    /// its double-precision state and IAS15's memory are again those before
    /// the step, whose rounding the restored bodies are, and the next step
    /// goes on from them. integrator is borrowed for the call only.
    bool Step(univers& universe, float deltat, Integrator& integrator);

private:
    univers before;              // the state before the last step; its storage is reused
    Integrator integratorBefore; // the integrator before the last step; likewise
};

#endif // PELASTRUM_RANGEGUARD_H
