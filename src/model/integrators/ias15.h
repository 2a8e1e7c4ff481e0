#ifndef PELASTRUM_IAS15_H
#define PELASTRUM_IAS15_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mathPath.h"
#include "phaseState.h"

/// What one call of Ias15::Advance did.
struct Ias15Tick
{
    std::uint64_t substeps = 0;         ///< substeps taken (accepted), rejected tries not counted
    std::uint64_t forceEvaluations = 0; ///< NewtonAccelerations calls, rejected tries included
    bool minimumHit = false;            ///< an encounter asked for a substep below the minimum one
    /// The tick needed more than kIas15MaximumSubsteps substeps: the last one
    /// took the rest of the tick whatever the criterion asked.
    bool capHit = false;
    /// s, when minimumHit or capHit: the time at which accuracy was first
    /// lost (the minimum first asked for less, or the capped substep began).
    double firstLossTime = 0.0;
    /// When minimumHit: the bodies of the encounter at its first substep
    /// below the minimum (indices into the state, first < second): the body
    /// whose timescale asked for the shortest substep and the nearest body
    /// with mass to it. -1 and -1 when none could be named.
    int encounterFirst = -1;
    int encounterSecond = -1;
};

/// What Ias15 keeps between two calls of Advance besides the bodies
/// themselves: enough to continue a run exactly where it stopped (a saved
/// session). Arrays hold 2n components, x and y of body i at 2i and 2i + 1.
struct Ias15Memory
{
    double planned = 0.0;  ///< s: the substep the next call tries first; 0 for none
    double lastDt = 0.0;   ///< s, signed: the last substep, whose polynomial b is; 0 for none
    std::vector<double> b; ///< 7 x 2n, b0 of every component first: that polynomial, m/s^2
    std::vector<double> posCarry; ///< 2n: rounding errors of the positions' sums, m
    std::vector<double> velCarry; ///< 2n: rounding errors of the velocities' sums, m/s

    /// The number of polynomial coefficients per component (b0 ... b6).
    static constexpr std::size_t kCoefficients = 7;
};

/// The adaptive 15th-order integrator IAS15 of Rein and Spiegel (2015,
/// MNRAS 446, 1424): a predictor-corrector on Gauss-Radau spacings, with the
/// step-size criterion of Pham, Rein and Spiegel (2024) and precision
/// kIas15Precision (constants.h). It steps a PhaseState under
/// NewtonAccelerations, so it keeps that pull's rules (a massless body pulls
/// nothing, a pair in the same place adds nothing) and its bits on every
/// instruction-set path and core count. Between calls it keeps the step size
/// it would take next, the last step's polynomial (to predict the next one)
/// and the rounding errors of the positions and velocities (compensated
/// summation); Reset drops them. Plain value: each stepping thread needs its
/// own.
class PairWorker;

class Ias15
{
public:
    /// Forgets every earlier step: the next Advance starts from its state
    /// alone, trying the whole tick as its first substep.
    void Reset();

    /// Advances state's positions and velocities (x, y, vx, vy) by deltat
    /// seconds, negative to go back, in as many substeps as the accuracy
    /// needs; the last one is shortened to land exactly on deltat. No substep
    /// is shorter than kIas15MinimumSubstep |deltat| but the landing one, and
    /// there are at most kIas15MaximumSubsteps: the last one the cap allows
    /// takes the rest of the tick in one (capHit).
    /// state.ax and ay end as the accelerations at the end of the last
    /// substep, from its polynomial. startTime (s) is the state's time, only
    /// for the report of lost accuracy. A deltat of 0 or not finite changes
    /// nothing. state is borrowed for the call and must hold the same bodies
    /// as in the previous call unless Reset came between. worker (borrowed
    /// for the call, may be null) lends the force evaluations a second core.
    Ias15Tick Advance(PhaseState& state, double deltat, double startTime,
                      PairWorker* worker = nullptr, MathPath path = BestMathPath());

    /// What the next call continues from besides the bodies (a copy).
    Ias15Memory Memory() const;
    /// The same into into, whose storage is reused: no allocation once it
    /// has held the memory of as many bodies.
    void MemoryInto(Ias15Memory& into) const;
    /// Continues from memory, as a Memory() of the same bodies gave it, for
    /// a state of bodies bodies. False, after a Reset, when memory's arrays
    /// do not fit that many bodies or hold a value that is not finite.
    bool Restore(const Ias15Memory& memory, std::size_t bodies);

private:
    // One substep as taken: its length (s, signed) and the length the
    // criterion asks for next (s, magnitude; +infinity without a limit).
    // The body whose timescale set wanted (kNoBody when none did).
    struct Taken
    {
        double dt;
        double wanted;
        std::size_t body;
    };

    void Size(std::size_t components);
    void Gather(const PhaseState& state);
    void Scatter(PhaseState& state) const;
    void Evaluate(std::vector<double>& acc);
    Taken Substep(double dt, double minimum);
    void PredictFromLast(double dt);
    void Rescale(double q);
    void GFromB();
    void Converge(double dt);
    double Pass(double dt);
    double UpdateNode(int n, const std::vector<double>& acc);
    void NodePositions(double h, double dt);
    double Criterion(double dt, std::size_t* body) const;
    void NameEncounter(std::size_t body, Ias15Tick& tick) const;
    void Commit(double dt);
    double* B(int k) { return b.data() + static_cast<std::size_t>(k) * comps; }
    const double* B(int k) const { return b.data() + static_cast<std::size_t>(k) * comps; }
    double* G(int k) { return g.data() + static_cast<std::size_t>(k) * comps; }

    // Flat arrays of 2n components, x and y of body i at 2i and 2i + 1.
    std::size_t comps = 0;
    std::vector<double> pos, vel;           // m, m/s: the state at the start of the substep
    std::vector<double> posCarry, velCarry; // their compensated sums' rounding errors
    std::vector<double> acc0, accNode;      // m/s^2: at the start and at one node
    std::vector<double> b, g;               // 7 x comps each: the acceleration's polynomial, m/s^2
    PhaseState probe;                       // the positions at a node, for NewtonAccelerations
    double lastDt = 0.0;  // s, signed: the step whose polynomial b holds; 0 for none
    double planned = 0.0; // s: the substep to try next
    std::uint64_t evaluations = 0;
    PairWorker* worker = nullptr;   // lent for the Advance under way
    MathPath path = BestMathPath(); // the Advance under way's instruction set
};

#endif // PELASTRUM_IAS15_H
