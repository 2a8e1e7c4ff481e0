#ifndef PELASTRUM_BATCH_BATCHREPORT_H
#define PELASTRUM_BATCH_BATCHREPORT_H

// The conservation figures of --report, computed in double precision with
// the model's G: from the state that is stepped (the double-precision one of
// Leapfrog, PEFRL and IAS15), or from the universe's single-precision bodies
// (Classic, and any state before its first step).

#include <cstdint>
#include <string>

#include "phaseState.h"
#include "simulation.h"
#include "univers.h"

/// Totals over the bodies of a universe at one moment.
struct ConservedFigures
{
    double kinetic = 0.0;   ///< sum of m v^2 / 2, J
    double potential = 0.0; ///< sum over pairs of bodies with non-zero mass of -G m_i m_j / r, J
    double total = 0.0;     ///< kinetic + potential, J
    double momentumX = 0.0; ///< sum of m vx, kg m/s
    double momentumY = 0.0; ///< sum of m vy, kg m/s
    double angularMomentum = 0.0; ///< sum of m (x vy - y vx) about the origin, kg m^2/s
    int nonFinite = 0; ///< bodies with a position, velocity, mass or radius that is infinite or NaN
    std::uint64_t fingerprint = 0; ///< UniverseFingerprint: the universe's exact bits, hashed
};

/// The figures of u now. A massless body adds nothing to any of them; it is
/// left out of the potential altogether, so that one sitting on another body
/// cannot make it 0/0. With stepped (the double-precision state that u's
/// bodies are the rounding of), the energies, momenta and angular momentum
/// are that state's; the non-finite count and the fingerprint are always
/// the bodies'.
ConservedFigures Measure(const univers& u, const PhaseState* stepped = nullptr);

/// The figures of sim's universe and of the state it steps
/// (Simulation::SteppedState): the energy is the one the window's drift
/// field is worked out from (Simulation::MeasureEnergy).
ConservedFigures Measure(const Simulation& sim);

/// The smallest distance between two bodies seen so far, over every pair
/// (massless bodies included), looked at after each step.
class ClosestApproach
{
public:
    /// Looks at u as it is after step (0 for the start).
    void Observe(const univers& u, std::uint64_t step);

    bool Seen() const { return seen; } ///< false while fewer than two bodies were ever looked at
    double Distance() const { return distance; } ///< m; meaningful when Seen()
    int First() const { return first; }          ///< lower index of the pair
    int Second() const { return second; }        ///< higher index of the pair
    std::uint64_t Step() const { return step; }  ///< the first step at which it was seen

private:
    bool seen = false;
    double distance = 0.0;
    double squared = 0.0; // m^2, compared without a square root per pair
    int first = 0;
    int second = 0;
    std::uint64_t step = 0;
};

/// What the report says about the run besides the figures.
struct RunSummary
{
    int bodies = 0;               ///< bodies in the universe
    std::uint64_t steps = 0;      ///< steps taken
    std::uint64_t stepsAsked = 0; ///< steps the run was to take; meaningful with stopped
    /// Why the run stopped before stepsAsked, as "step 3 would carry objects
    /// out of the range of numbers (the time step of 100 s is too large)";
    /// empty when every step was taken.
    std::string stopped;
    float dt = 0.0f;                    ///< step, s
    const char* integrator = "classic"; ///< IntegratorName of the integrator that took the steps
    bool mergeOn = false;               ///< touching bodies were merged after each step
    std::uint64_t merges = 0;           ///< merges made, when mergeOn
    std::uint64_t forceEvaluations = 0; ///< Integrator::GetForceEvaluations over the run
};

/// The report's text: a heading, a line "stopped after step N of M: why"
/// when run.stopped says the run ended early, then one line per figure with its start and
/// end values, the energy drift (J and relative to |start|), the change of
/// the total momentum (the length of its difference vector), the non-finite
/// count, the closest approach and the force evaluations. Numbers as
/// FormatNumber writes them.
std::string FormatReport(const RunSummary& run, const ConservedFigures& start,
                         const ConservedFigures& end, const ClosestApproach& closest);

#endif // PELASTRUM_BATCH_BATCHREPORT_H
