#include "simulation.h"

#include <algorithm>
#include <vector>

namespace
{
// first, then second made on the bodies first left, as one report by the
// indices before first. A body that survives first keeps the lowest index
// of those merged into it (the kept one of each merge is the lower).
MergeReport Compose(const MergeReport& first, const MergeReport& second)
{
    MergeReport both = first;
    std::vector<int> original; // original[k]: the index before first of body k after it
    for (std::size_t i = 0; i < first.indexAfter.size(); ++i)
        if (first.indexAfter[i] == static_cast<int>(original.size()))
            original.push_back(static_cast<int>(i));
    const auto before = [&original](int k) {
        return k >= 0 && k < static_cast<int>(original.size())
                   ? original[static_cast<std::size_t>(k)]
                   : k;
    };
    for (const MergeReport::Pair& p : second.merges)
        both.merges.push_back({before(p.kept), before(p.removed)});
    for (int& k : both.indexAfter)
        k = second.Follow(k);
    both.refused = second.refused;
    for (const MergeReport::Pair& p : first.refused)
    {
        const int a = second.Follow(p.kept), b = second.Follow(p.removed);
        const MergeReport::Pair q{std::min(a, b), std::max(a, b)};
        const bool told =
            std::any_of(both.refused.begin(), both.refused.end(), [&q](const MergeReport::Pair& r) {
                return r.kept == q.kept && r.removed == q.removed;
            });
        if (a != b && !told)
            both.refused.push_back(q);
    }
    return both;
}
} // namespace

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
    const bool merge = merging && mergeAllowed;
    MergeReport mergedFirst; // bodies that touched and merged before the step
    if (!guard.Step(universe, deltat, integrator))
    {
        // The guard has put the bodies and the integrator back. Bodies that
        // touch may be what no step can follow (two that nearly share a
        // place): with merging on they merge now, as they would after the
        // step, and the step is tried once more.
        if (!merge)
        {
            report.refused = true;
            return report;
        }
        const univers unmerged = universe;
        Integrator::Kept unmergedIntegrator;
        integrator.Keep(unmergedIntegrator);
        mergedFirst = MergeTouching(universe.GetBodies());
        if (mergedFirst.merges.empty())
        {
            report.refused = true;
            return report;
        }
        integrator.Invalidate();
        if (!guard.Step(universe, deltat, integrator))
        {
            universe = unmerged; // nothing done, as the refusal says
            integrator.TakeBack(unmergedIntegrator);
            report.refused = true;
            return report;
        }
    }
    report.substeps = integrator.GetSubstepsLastStep();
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
    // By the indices the step started with, before the report takes in the
    // merges made before it.
    const bool encounterMerged =
        !encounter.empty() &&
        report.merges.Follow(encounter[0].kept) == report.merges.Follow(encounter[0].removed);
    if (!mergedFirst.merges.empty())
        report.merges = Compose(mergedFirst, report.merges);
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
