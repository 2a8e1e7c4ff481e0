#ifndef PELASTRUM_RANGEGUARD_H
#define PELASTRUM_RANGEGUARD_H

#include <optional>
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

/// Two bodies so close together that no time step can follow them
/// (PairNoStepCanFollow).
struct CrowdedPair
{
    int first = -1;        ///< the lower index
    int second = -1;       ///< the higher index
    double distance = 0.0; ///< between their centres, m
    bool touching = false; ///< distance at most the sum of their radii: merging would merge them
};

/// When a step of deltat seconds of an integrator of kind is refused, the
/// pair of bodies that (nearly) share a place and are why: two bodies, at
/// least one with mass, whose free-fall time sqrt(r^3 / (G (m1 + m2))) is
/// shorter than the smallest normal float (about 1.2e-38 s), and that on
/// their own, without the other bodies, leave the range of numbers in that
/// step. A step follows a pair only when it is a fraction of that time, so
/// no time step the clock can hold, however small, can follow these two;
/// each step flings them apart at speeds past any meaning, when it does not
/// leave the range. The pair with the shortest such time (then the lowest
/// indices); nullopt when there is none or universe is not finite. Worked
/// out on copies; universe is only read. Every pair is looked at: meant for
/// a refused step, not for every step.
std::optional<CrowdedPair> PairNoStepCanFollow(const univers& universe, IntegratorKind kind,
                                               float deltat);

/// What to tell of such a pair: "Objects 0 (Earth) and 1 (Moon) nearly share
/// a place (1e-30 m apart): no time step, however small, can follow them."
/// A body without a name is told by its number alone; distanceText is the
/// distance as the caller writes it, with its unit.
std::string CrowdedPairText(const univers& universe, const CrowdedPair& pair,
                            const std::string& distanceText);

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
    univers before;                    // the state before the last step; its storage is reused
    Integrator::Kept integratorBefore; // the integrator's before the last step; likewise
};

#endif // PELASTRUM_RANGEGUARD_H
