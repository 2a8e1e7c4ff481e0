#include "simulation.h"

#include <vector>

const PhaseState* Simulation::SteppedState() const
{
    return integrator.HoldsStateOf(universe.GetBodies()) ? &integrator.GetState() : nullptr;
}

UniverseEnergy Simulation::MeasureEnergy() const
{
    const PhaseState* state = SteppedState();
    PairWorker* const worker = GetWorker();
    const MathPath path = GetMathPath();
    return state != nullptr ? ::MeasureEnergy(*state, worker, path)
                            : ::MeasureEnergy(universe.GetBodies(), worker, path);
}

StepReport Simulation::Step(bool mergeAllowed)
{
    StepReport report;
    if (!guard.Step(universe, deltat, integrator))
    {
        report.refused = true; // the guard has put the bodies and the integrator back
        return report;
    }
    report.substeps = integrator.GetSubstepsLastStep();
    const bool merge = merging && mergeAllowed;
    // An encounter closer than the smallest substep follows: with merging on
    // its pair merges, as bodies that touch do, rather than go on stepped
    // with lost accuracy.
    std::vector<MergeReport::Pair> encounter;
    if (merge && integrator.MinimumSubstepHit() && integrator.EncounterFirst() >= 0)
        encounter.push_back({integrator.EncounterFirst(), integrator.EncounterSecond()});
    if (merge)
    {
        report.merges = MergeTouching(universe.GetBodies(), encounter);
        if (report.Merged())
            integrator.Invalidate();
    }
    const bool encounterMerged =
        !encounter.empty() &&
        report.merges.Follow(encounter[0].kept) == report.merges.Follow(encounter[0].removed);
    if (integrator.AccuracyLost())
    {
        if (!lossReported && !encounterMerged)
        {
            report.accuracyLost = true;
            report.accuracyLostAt = integrator.AccuracyLostAt();
        }
        integrator.ForgetAccuracyLoss();
    }
    lossReported =
        !encounterMerged && (integrator.MinimumSubstepHit() || integrator.SubstepCapHit());
    return report;
}
