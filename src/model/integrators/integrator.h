#ifndef PELASTRUM_INTEGRATOR_H
#define PELASTRUM_INTEGRATOR_H

#include <cstdint>

#include "ias15.h"
#include "integratorKind.h"
#include "phaseState.h"
#include "univers.h"

/// Steps a universe with the chosen integrator. Classic is the universe's own
/// step (univers::UpdateTime). Leapfrog, PEFRL and IAS15 step a
/// double-precision copy of the bodies (PhaseState) kept here between steps
/// and write it back rounded to single precision after every step; the copy
/// is taken afresh from the bodies after an edit (Invalidate) and whenever
/// the bodies no longer hold its rounded values. IAS15 divides each step into
/// as many substeps as its accuracy needs and lands exactly on the step's
/// end. Every kind advances the universe's time by the step in single
/// precision, as Classic does. Each stepping thread needs its own Integrator.
class Integrator
{
public:
    /// An integrator of the given kind with no state yet.
    explicit Integrator(IntegratorKind startKind = IntegratorKind::Classic) : kind(startKind) {}

    /// The kind in use.
    IntegratorKind GetKind() const { return kind; }
    /// Switches to kind; the next step starts afresh from the bodies.
    void SetKind(IntegratorKind newKind);

    /// Lends the steps worker's second core (not owned; it must outlive the
    /// integrator's steps); null, as at start, keeps them on the calling
    /// thread. The bits are the same either way.
    void SetWorker(PairWorker* pairWorker) { worker = pairWorker; }
    PairWorker* GetWorker() const { return worker; }
    /// The instruction set the steps work out their pairs with (one the
    /// processor lacks counts as BestMathPath()); the bits are the same on
    /// every path.
    void SetMathPath(MathPath chosen) { path = chosen; }
    MathPath GetMathPath() const { return path; }

    /// The universe was edited: the next step starts afresh from its bodies.
    void Invalidate() { fresh = false; }

    /// What a step changes of an integrator and the next step goes on from:
    /// the double-precision state, whether it is fresh, IAS15's memory and
    /// the loss of accuracy not yet reported. Filled by Keep before a step,
    /// put back by TakeBack; its storage is reused from one Keep to the
    /// next, so that keeping costs no allocation.
    struct Kept
    {
        PhaseState state;   ///< meaningful when fresh and the kind is not Classic
        Ias15Memory ias15;  ///< meaningful when fresh and the kind is IAS15
        bool fresh = false; ///< the integrator's state belonged to the bodies
        bool accuracyLost = false;
        double accuracyLostAt = 0.0; ///< s
    };
    /// Copies into kept what the next Step changes.
    void Keep(Kept& kept) const;
    /// Takes a step back: puts back what Keep kept before it (in this
    /// integrator, of the same kind), so that the next step goes on from the
    /// exact state before the step taken back. The force evaluations made
    /// since stay counted: they were made. kept is only read.
    void TakeBack(const Kept& kept);

    /// Advances universe by deltat seconds (negative steps back in time with
    /// the double-precision kinds). universe is borrowed for the call.
    void Step(univers& universe, float deltat);

    /// The double-precision state after the last Leapfrog, PEFRL or IAS15
    /// step; empty before the first one.
    const PhaseState& GetState() const { return state; }

    /// True when the next step continues from GetState() (and, for IAS15,
    /// from IAS15's memory) rather than from universe's bodies: a
    /// double-precision kind whose state has not been invalidated since its
    /// last step and whose rounded values universe's bodies still hold.
    bool IsLive(const univers& universe) const;
    /// IAS15's memory between two steps; meaningful while IsLive and the
    /// kind is IAS15.
    Ias15Memory GetIas15Memory() const { return ias15.Memory(); }

    /// Continues from resumed, the double-precision state of universe's
    /// bodies as a saved run left it, as if the last step had ended there;
    /// with memory (not kept), and the kind IAS15, from IAS15's memory too.
    /// Leapfrog works out the accelerations it starts with. Nothing is kept,
    /// and the next step starts afresh from the bodies, when the kind is
    /// Classic or the bodies do not hold resumed's values rounded to single
    /// precision (PhaseState::Matches). Both arguments are only read.
    void Resume(const univers& universe, const PhaseState& resumed, const Ias15Memory* memory);
    /// True when GetState() is the state that bodies are the rounding of and
    /// that the next Step goes on from: a Leapfrog, PEFRL or IAS15 state that
    /// is fresh (no edit, switch or refused step since it was stepped) and
    /// that bodies still match. False for Classic, whose bodies are its state.
    bool HoldsStateOf(const systemeTab& bodies) const
    {
        return kind != IntegratorKind::Classic && fresh && state.Matches(bodies);
    }

    /// Force evaluations since construction, every kind counted: one per
    /// Classic step (each pair's pull worked out once), one per Leapfrog step
    /// and one more each time it starts afresh from the bodies, four per
    /// PEFRL step, and IAS15's own count (rejected tries included).
    std::uint64_t GetForceEvaluations() const { return forceEvaluations; }

    /// Substeps the last Step took: 1 for the fixed-step kinds, IAS15's
    /// count for it; 0 before the first Step.
    std::uint64_t GetSubstepsLastStep() const { return substepsLastStep; }

    /// True when, in the last Step, IAS15 met an encounter that asked for a
    /// substep shorter than its minimum (kIas15MinimumSubstep of the step):
    /// it went on at the minimum and lost accuracy there. The caller may
    /// merge the pair (EncounterFirst, EncounterSecond); the integrator
    /// itself does not.
    bool MinimumSubstepHit() const { return minimumHitLastStep; }

    /// The bodies of that encounter (indices, first < second), when
    /// MinimumSubstepHit(): the body that asked for the shortest substep and
    /// the nearest body with mass to it, at the first substep that asked for
    /// less than the minimum. -1 and -1 when there is none.
    int EncounterFirst() const { return encounterFirst; }
    int EncounterSecond() const { return encounterSecond; }

    /// True when the last Step needed more than kIas15MaximumSubsteps
    /// substeps: IAS15 took the rest of the step in one, and lost accuracy.
    bool SubstepCapHit() const { return capHitLastStep; }

    /// True when accuracy was lost (MinimumSubstepHit or SubstepCapHit) in
    /// any Step since construction or the last ForgetAccuracyLoss.
    bool AccuracyLost() const { return accuracyLost; }
    /// The universe's time when accuracy was first lost, s; meaningful when
    /// AccuracyLost().
    double AccuracyLostAt() const { return accuracyLostAt; }
    /// Forgets a loss of accuracy once it has been reported.
    void ForgetAccuracyLoss() { accuracyLost = false; }

private:
    void StepLeapfrog(double h);
    void StepPefrl(double h);
    void StepIas15(double h, double startTime);

    IntegratorKind kind;
    PhaseState state;               // Leapfrog, PEFRL and IAS15: the bodies in double precision
    bool fresh = false;             // state and its accelerations belong to the bodies as they are
    Ias15 ias15;                    // IAS15's step size, last polynomial and rounding errors
    PairWorker* worker = nullptr;   // lent by the owner of the Simulation; not owned
    MathPath path = BestMathPath(); // chosen by the owner of the Simulation
    std::uint64_t forceEvaluations = 0;
    std::uint64_t substepsLastStep = 0;
    bool minimumHitLastStep = false;
    bool capHitLastStep = false;
    int encounterFirst = -1; // bodies of the last Step's encounter below the minimum
    int encounterSecond = -1;
    bool accuracyLost = false;
    double accuracyLostAt = 0.0; // s
};

#endif // PELASTRUM_INTEGRATOR_H
