#ifndef PELASTRUM_SIMULATION_H
#define PELASTRUM_SIMULATION_H

#include <cstdint>

#include "constants.h"
#include "integrator.h"
#include "mergeTouching.h"
#include "rangeGuard.h"
#include "univers.h"
#include "universeEnergy.h"

/// What one tick's step did (Simulation::Step).
struct StepReport
{
    /// The step would have carried bodies out of the range of numbers: the
    /// universe and the integrator's exact state are as they were before
    /// it, and nothing else was done.
    bool refused = false;
    /// The merges made after the step; empty when none touched, or merging
    /// is off or was held back.
    MergeReport merges;
    /// Substeps the integrator took (1 but for the adaptive integrator).
    std::uint64_t substeps = 1;
    /// The adaptive integrator needed a substep below its minimum and went
    /// on at the minimum, or needed more substeps than its cap and took the
    /// rest of the tick in one: accuracy was lost, first at accuracyLostAt
    /// (simulated s). Said once per encounter: set again only after a step
    /// that did not need it. Not said when the encounter's pair merged
    /// instead (merging on): merges then says so.
    bool accuracyLost = false;
    double accuracyLostAt = 0.0;

    /// True when any two bodies merged.
    bool Merged() const { return !merges.merges.empty(); }
};

/// One stepping universe: the bodies and their time, the integrator with its
/// double-precision state, the range guard, the merge switch and the time
/// step. Step is the whole of one tick's physics, for the window and the
/// batch tool alike. Owns everything it holds; one thread at a time.
class Simulation
{
public:
    /// An empty universe at time 0, Classic, merging off, the opening step.
    Simulation() = default;

    /// The universe stepped; edits made through GetUniverse must be followed
    /// by Edited.
    univers& GetUniverse() { return universe; }
    const univers& GetUniverse() const { return universe; }

    /// Simulated seconds per tick.
    float GetTimeStep() const { return deltat; }
    /// Sets the simulated seconds per tick (any finite value).
    void SetTimeStep(float seconds) { deltat = seconds; }

    /// How each tick steps (Time, Integrator).
    const Integrator& GetIntegrator() const { return integrator; }
    IntegratorKind GetIntegratorKind() const { return integrator.GetKind(); }
    /// Switches the integrator; the next step starts afresh from the bodies.
    void SetIntegratorKind(IntegratorKind kind) { integrator.SetKind(kind); }

    /// Whether bodies that touch merge after each step.
    bool IsMerging() const { return merging; }
    void SetMerging(bool on) { merging = on; }

    /// Lends the steps worker's second core (not owned; it must outlive the
    /// steps, also of copies); null, as at start, keeps them on the calling
    /// thread. The bits are the same either way.
    void SetWorker(PairWorker* worker) { integrator.SetWorker(worker); }
    PairWorker* GetWorker() const { return integrator.GetWorker(); }
    /// The instruction set of the steps and the energy's sums (the same bits
    /// on every path); BestMathPath() at start.
    void SetMathPath(MathPath path) { integrator.SetMathPath(path); }
    MathPath GetMathPath() const { return integrator.GetMathPath(); }

    /// The bodies were changed other than by a step: the integrator starts
    /// afresh from them.
    void Edited() { integrator.Invalidate(); }

    /// Continues from a saved run's double-precision state of the bodies (and
    /// IAS15's memory, when given): see Integrator::Resume. Both are only read.
    void Resume(const PhaseState& state, const Ias15Memory* memory)
    {
        integrator.Resume(universe, state, memory);
    }

    /// The state that is stepped, in double precision, when it is not the
    /// bodies themselves: the Leapfrog, PEFRL or IAS15 state the bodies are
    /// the rounding of (Integrator::HoldsStateOf). nullptr for Classic, and
    /// after an edit until the next step, when the bodies' values are the
    /// state. Owned by the simulation; valid until its next change.
    const PhaseState* SteppedState() const;

    /// The energy of the state that is stepped: SteppedState() when there is
    /// one, else the bodies (their single-precision values, summed in double
    /// precision). E0 set from the bodies after an edit is measured the same
    /// way, since the double-precision kinds start from exactly those values.
    UniverseEnergy MeasureEnergy() const;

    /// One tick: the integrator's step of GetTimeStep() seconds, refused by
    /// the range guard when it would leave the range of numbers; then, when
    /// merging is on and mergeAllowed, the merges of the bodies that touch,
    /// and of the pair of an encounter closer than the adaptive integrator's
    /// smallest substep allows (Integrator::EncounterFirst and
    /// EncounterSecond), which merges instead of being reported as accuracy
    /// lost (a merge is an edit: the integrator starts afresh after it).
    /// When the step is refused and merging is on and allowed, the bodies
    /// that touch merge first and the step is tried once more from them:
    /// two that nearly share a place can be stepped no other way
    /// (PairNoStepCanFollow). The report's merges are then those made
    /// before and after the step, by the indices before it; when the step
    /// is refused again, the merges are undone and it is refused.
    StepReport Step(bool mergeAllowed = true);

private:
    univers universe;
    Integrator integrator;                      // Classic at start
    RangeGuard guard;                           // refuses a step out of range
    bool merging = false;                       // Universe, Merge Bodies That Touch
    bool lossReported = false;                  // the close encounter under way was reported
    float deltat = pelastrum::kDefaultTimeStep; // s per tick
};

#endif // PELASTRUM_SIMULATION_H
