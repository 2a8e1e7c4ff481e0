#include "integrator.h"

#include "newtonPull.h"

namespace
{
// x += c h v for every body: a drift of c h seconds, m.
void Drift(PhaseState& s, double ch)
{
    for (std::size_t i = 0; i < s.Count(); ++i)
    {
        s.x[i] += ch * s.vx[i];
        s.y[i] += ch * s.vy[i];
    }
}

// v += c h a for every body, with the accelerations held in s: a kick, m/s.
void Kick(PhaseState& s, double ch)
{
    for (std::size_t i = 0; i < s.Count(); ++i)
    {
        s.vx[i] += ch * s.ax[i];
        s.vy[i] += ch * s.ay[i];
    }
}

// The coefficients of the position-extended Forest-Ruth-like scheme
// (Omelyan, Mryglod and Folk, 2002), chosen to minimise its error constant.
constexpr double kXi = 0.1786178958448091;
constexpr double kLambda = -0.2123418310626054;
constexpr double kChi = -0.06626458266981849;
} // namespace

void Integrator::SetKind(IntegratorKind newKind)
{
    kind = newKind;
    fresh = false;
}

void Integrator::Keep(Kept& kept) const
{
    kept.fresh = fresh;
    kept.accuracyLost = accuracyLost;
    kept.accuracyLostAt = accuracyLostAt;
    if (!fresh || kind == IntegratorKind::Classic)
        return;         // the next step starts from the bodies, which the caller keeps
    kept.state = state; // copy assignment keeps the storage of earlier steps
    if (kind == IntegratorKind::Ias15)
        ias15.MemoryInto(kept.ias15);
}

void Integrator::TakeBack(const Kept& kept)
{
    fresh = kept.fresh;
    accuracyLost = kept.accuracyLost;
    accuracyLostAt = kept.accuracyLostAt;
    if (!fresh || kind == IntegratorKind::Classic)
        return;
    state = kept.state;
    // False only for a memory of no substep yet (IAS15 started afresh and
    // not stepped since), whose arrays may not be sized: IAS15 is then reset,
    // which is what it was.
    if (kind == IntegratorKind::Ias15)
        ias15.Restore(kept.ias15, state.Count());
}

bool Integrator::IsLive(const univers& universe) const
{
    return kind != IntegratorKind::Classic && fresh && state.Matches(universe.GetBodies());
}

void Integrator::Resume(const univers& universe, const PhaseState& resumed,
                        const Ias15Memory* memory)
{
    fresh = false;
    if (kind == IntegratorKind::Classic || !resumed.Matches(universe.GetBodies()))
        return;
    state = resumed;
    state.ax.assign(state.Count(), 0.0);
    state.ay.assign(state.Count(), 0.0);
    ias15.Reset();
    // Leapfrog's first kick takes the accelerations its last step ended
    // with: worked out again from the same positions, they are the same bits.
    if (kind == IntegratorKind::Leapfrog)
    {
        NewtonAccelerations(state);
        ++forceEvaluations;
    }
    if (kind == IntegratorKind::Ias15 && memory != nullptr)
        ias15.Restore(*memory, state.Count());
    fresh = true;
}

void Integrator::Step(univers& universe, float deltat)
{
    substepsLastStep = 1;
    minimumHitLastStep = false;
    capHitLastStep = false;
    encounterFirst = encounterSecond = -1;
    if (kind == IntegratorKind::Classic)
    {
        universe.UpdateTime(deltat, worker, path);
        ++forceEvaluations;
        return;
    }
    systemeTab& bodies = universe.GetBodies();
    if (!fresh || !state.Matches(bodies))
    {
        state.Load(bodies);
        ias15.Reset();
        if (kind == IntegratorKind::Leapfrog)
        {
            NewtonAccelerations(state, worker, path); // its first kick needs them
            ++forceEvaluations;
        }
        fresh = true;
    }
    const auto h = static_cast<double>(deltat);
    if (kind == IntegratorKind::Leapfrog)
        StepLeapfrog(h);
    else if (kind == IntegratorKind::Pefrl)
        StepPefrl(h);
    else
        StepIas15(h, static_cast<double>(universe.GetAbsoluteTime()));
    state.Store(bodies);
    universe.SetAbsoluteTime(universe.GetAbsoluteTime() + deltat);
}

void Integrator::StepIas15(double h, double startTime)
{
    const Ias15Tick tick = ias15.Advance(state, h, startTime, worker, path);
    forceEvaluations += tick.forceEvaluations;
    substepsLastStep = tick.substeps;
    minimumHitLastStep = tick.minimumHit;
    capHitLastStep = tick.capHit;
    encounterFirst = tick.encounterFirst;
    encounterSecond = tick.encounterSecond;
    if ((tick.minimumHit || tick.capHit) && !accuracyLost)
    {
        accuracyLost = true;
        accuracyLostAt = tick.firstLossTime;
    }
}

// Kick-drift-kick; the accelerations at the end of one step are those at the
// start of the next, so a step costs one force evaluation.
void Integrator::StepLeapfrog(double h)
{
    Kick(state, 0.5 * h);
    Drift(state, h);
    NewtonAccelerations(state, worker, path);
    ++forceEvaluations;
    Kick(state, 0.5 * h);
}

// Four force evaluations per step, each at the positions of its stage.
void Integrator::StepPefrl(double h)
{
    Drift(state, kXi * h);
    NewtonAccelerations(state, worker, path);
    Kick(state, (1.0 - 2.0 * kLambda) * 0.5 * h);
    Drift(state, kChi * h);
    NewtonAccelerations(state, worker, path);
    Kick(state, kLambda * h);
    Drift(state, (1.0 - 2.0 * (kChi + kXi)) * h);
    NewtonAccelerations(state, worker, path);
    Kick(state, kLambda * h);
    Drift(state, kChi * h);
    NewtonAccelerations(state, worker, path);
    Kick(state, (1.0 - 2.0 * kLambda) * 0.5 * h);
    Drift(state, kXi * h);
    forceEvaluations += 4;
}
