#include "ias15.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "constants.h"
#include "ias15Tables.h"
#include "newtonPull.h"

// Written from the equations of Rein and Spiegel (2015, MNRAS 446, 1424),
// "IAS15: a fast, adaptive, high-order integrator for gravitational
// dynamics", and Pham, Rein and Spiegel (2024), "A new timestep criterion for
// N-body simulations". Time within a substep of length dt is h dt, h in
// [0, 1]. The acceleration over the substep is the polynomial
//   a(h) = a0 + b0 h + b1 h^2 + ... + b6 h^7
// written also in Newton's form on the Gauss-Radau spacings h_1 ... h_7,
//   a(h) = a0 + g1 h + g2 h (h - h1) + ... + g7 h (h - h1) ... (h - h6),
// whose g come from the accelerations at the spacings by divided differences
// (Newton's interpolation). Integrated twice, the polynomial gives the
// positions and velocities anywhere in the substep.

namespace
{
using ias15tables::AddCompensated;
using ias15tables::kBinomial;
using ias15tables::kC;
using ias15tables::kConverged;
using ias15tables::kH;
using ias15tables::kMaxPasses;
using ias15tables::kOrder;
using ias15tables::kSafety;
using ias15tables::StepFactor;
static_assert(Ias15Memory::kCoefficients == kOrder,
              "the memory holds the whole polynomial"); // b0 ... b6, g1 ... g7, seven spacings

// Taken::body when no body's timescale limits the substep.
constexpr std::size_t kNoBody = std::numeric_limits<std::size_t>::max();

} // namespace

void Ias15::Reset()
{
    std::fill(posCarry.begin(), posCarry.end(), 0.0);
    std::fill(velCarry.begin(), velCarry.end(), 0.0);
    std::fill(b.begin(), b.end(), 0.0);
    lastDt = 0.0;
    planned = 0.0;
}

// Every array for components components, zeroed, and no last substep.
void Ias15::Size(std::size_t components)
{
    comps = components;
    for (std::vector<double>* v : {&pos, &vel, &posCarry, &velCarry, &acc0, &accNode})
        v->assign(comps, 0.0);
    b.assign(kOrder * comps, 0.0);
    g.assign((kOrder + 1) * comps, 0.0);
    lastDt = 0.0;
}

void Ias15::Gather(const PhaseState& state)
{
    const std::size_t n = state.Count();
    if (comps != 2 * n)
        Size(2 * n);
    for (std::size_t i = 0; i < n; ++i)
    {
        pos[2 * i] = state.x[i];
        pos[2 * i + 1] = state.y[i];
        vel[2 * i] = state.vx[i];
        vel[2 * i + 1] = state.vy[i];
    }
    probe.m = state.m;
    probe.x.resize(n);
    probe.y.resize(n);
}

void Ias15::Scatter(PhaseState& state) const
{
    state.ax.resize(state.Count());
    state.ay.resize(state.Count());
    for (std::size_t i = 0; i < state.Count(); ++i)
    {
        state.x[i] = pos[2 * i];
        state.y[i] = pos[2 * i + 1];
        state.vx[i] = vel[2 * i];
        state.vy[i] = vel[2 * i + 1];
        for (std::size_t d = 0; d < 2; ++d)
        {
            const std::size_t j = 2 * i + d;
            double a = B(kOrder - 1)[j];
            for (int k = kOrder - 2; k >= 0; --k)
                a = B(k)[j] + a;
            (d == 0 ? state.ax : state.ay)[i] = acc0[j] + a;
        }
    }
}

// The accelerations at the positions in probe, into acc.
void Ias15::Evaluate(std::vector<double>& acc)
{
    NewtonAccelerations(probe, worker, path);
    ++evaluations;
    for (std::size_t i = 0; i < probe.Count(); ++i)
    {
        acc[2 * i] = probe.ax[i];
        acc[2 * i + 1] = probe.ay[i];
    }
}

Ias15Tick Ias15::Advance(PhaseState& state, double deltat, double startTime, PairWorker* lentWorker,
                         MathPath chosenPath)
{
    worker = lentWorker;
    path = chosenPath;
    Ias15Tick tick;
    if (deltat == 0.0 || !std::isfinite(deltat) || state.Count() == 0)
        return tick;
    Gather(state);
    const std::uint64_t evaluationsBefore = evaluations;
    const double span = std::fabs(deltat);
    const double minimum = pelastrum::kIas15MinimumSubstep * span; // s
    planned = std::max(planned == 0.0 ? span : planned, minimum);
    double elapsed = 0.0; // s, signed as deltat
    for (bool last = false; !last;)
    {
        // The rest of the tick in one substep when it fits, in two equal
        // ones when it fits in two, so that no sliver is left for the end.
        const double left = deltat - elapsed;
        double dt = std::copysign(planned, deltat);
        last = std::fabs(left) <= planned;
        if (last)
            dt = left;
        else if (std::fabs(left) < 2.0 * planned)
            dt = 0.5 * left;
        // The last substep the cap allows takes the rest of the tick, taken
        // as it comes: a tick always ends, after a bounded amount of work.
        const bool capped = !last && tick.substeps + 1 >= pelastrum::kIas15MaximumSubsteps;
        if (capped)
        {
            dt = left;
            last = true;
            tick.capHit = true;
            if (!tick.minimumHit)
                tick.firstLossTime = startTime + elapsed;
        }
        const Taken taken = Substep(dt, capped ? std::fabs(dt) : minimum);
        last = last && taken.dt == dt;
        const double done = std::fabs(taken.dt);
        // A step cut short to land starts the next from the length planned
        // before it, unless the criterion now asks for less.
        const double next = done < planned ? std::min(planned, taken.wanted)
                                           : std::min(taken.wanted, done / kSafety);
        planned = std::max(next, minimum);
        if (taken.wanted < minimum && !tick.minimumHit && !tick.capHit)
        {
            tick.minimumHit = true;
            tick.firstLossTime = startTime + elapsed + taken.dt;
            NameEncounter(taken.body, tick);
        }
        elapsed = last ? deltat : elapsed + taken.dt;
        ++tick.substeps;
    }
    Scatter(state);
    tick.forceEvaluations = evaluations - evaluationsBefore;
    return tick;
}

// One substep of dt seconds from pos and vel, tried again shorter as long
// as the criterion asks for much less than the try (R&S's rejection of a step).
Ias15::Taken Ias15::Substep(double dt, double minimum)
{
    for (std::size_t i = 0; i * 2 < comps; ++i)
    {
        probe.x[i] = pos[2 * i];
        probe.y[i] = pos[2 * i + 1];
    }
    Evaluate(acc0);
    PredictFromLast(dt);
    for (;;)
    {
        Converge(dt);
        std::size_t body = kNoBody;
        const double wanted = Criterion(dt, &body);
        if (wanted >= kSafety * std::fabs(dt) || std::fabs(dt) <= minimum)
        {
            Commit(dt);
            lastDt = dt;
            return {dt, wanted, body};
        }
        const double shorter = std::copysign(std::max(wanted, minimum), dt);
        Rescale(shorter / dt);
        dt = shorter;
    }
}

// The b of the new substep of dt seconds, predicted from the last one's
// polynomial re-expanded about its end (R&S's predictor of the next step): with
// h_old = 1 + q h and q = dt / lastDt,
//   b_new[m-1] = q^m sum over k >= m-1 of (k+1 choose m) b_old[k].
// Without a last substep, or when the new one is more than the criterion
// would ever grow a step, the prediction is 0 and the passes start afresh.
void Ias15::PredictFromLast(double dt)
{
    const double q = lastDt == 0.0 ? 0.0 : dt / lastDt;
    if (!(std::fabs(q) <= 1.0 / kSafety) || q == 0.0)
    {
        std::fill(b.begin(), b.end(), 0.0);
        return;
    }
    double old[kOrder];
    for (std::size_t j = 0; j < comps; ++j)
    {
        for (int k = 0; k < kOrder; ++k)
            old[k] = B(k)[j];
        double qm = 1.0; // q^m
        for (int m = 1; m <= kOrder; ++m)
        {
            qm *= q;
            double sum = 0.0;
            for (int k = kOrder - 1; k >= m - 1; --k)
                sum += kBinomial[k + 1][m] * old[k];
            B(m - 1)[j] = qm * sum;
        }
    }
}

// The polynomial of a rejected try, for a try q times as long from the same
// start: b_k scales as q^(k+1).
void Ias15::Rescale(double q)
{
    double qk = 1.0;
    for (int k = 0; k < kOrder; ++k)
    {
        qk *= q;
        double* bk = B(k);
        for (std::size_t j = 0; j < comps; ++j)
            bk[j] *= qk;
    }
}

// g from b, the inverse of b_{k-1} = sum over n >= k of kC[n][k] g_n, whose
// matrix is triangular with ones on its diagonal.
void Ias15::GFromB()
{
    for (int k = kOrder; k >= 1; --k)
    {
        double* gk = G(k);
        const double* bk = B(k - 1);
        for (std::size_t j = 0; j < comps; ++j)
        {
            double v = bk[j];
            for (int n = kOrder; n > k; --n)
                v -= kC[n][k] * G(n)[j];
            gk[j] = v;
        }
    }
}

// Predictor-corrector passes until b6 settles (R&S's convergence test): at most
// kMaxPasses, and no more once a pass changes it by no less than the one
// before (round-off has been reached).
void Ias15::Converge(double dt)
{
    GFromB();
    double previous = std::numeric_limits<double>::infinity();
    for (int pass = 1; pass <= kMaxPasses; ++pass)
    {
        const double change = Pass(dt);
        if (!(change > kConverged) || (pass >= 2 && change >= previous))
            return;
        previous = change;
    }
}

// One pass over the seven spacings: the positions there from the current
// polynomial, the accelerations there, and the polynomial corrected with
// them. Returns the largest change of b6 over the largest acceleration at
// the last spacing.
double Ias15::Pass(double dt)
{
    double change = 0.0;
    for (int n = 1; n <= kOrder; ++n)
    {
        NodePositions(kH[n], dt);
        Evaluate(accNode);
        change = UpdateNode(n, accNode);
    }
    return change;
}

// g_n from the acceleration acc at spacing n by divided differences
// (Newton's interpolation), and every b it enters corrected by its change. Returns, for
// the last spacing, the largest change of g7 (= b6) over the largest
// acceleration component; 0 for the others.
double Ias15::UpdateNode(int n, const std::vector<double>& acc)
{
    const double h = kH[n];
    double* gn = G(n);
    double largestChange = 0.0, largestAcc = 0.0;
    for (std::size_t j = 0; j < comps; ++j)
    {
        double r = (acc[j] - acc0[j]) / h;
        for (int m = 1; m < n; ++m)
            r = (r - G(m)[j]) / (h - kH[m]);
        const double change = r - gn[j];
        gn[j] = r;
        for (int k = 1; k <= n; ++k)
            B(k - 1)[j] += kC[n][k] * change;
        largestChange = std::max(largestChange, std::fabs(change));
        largestAcc = std::max(largestAcc, std::fabs(acc[j]));
    }
    if (n < kOrder || largestChange == 0.0)
        return 0.0;
    return largestAcc > 0.0 ? largestChange / largestAcc : std::numeric_limits<double>::infinity();
}

// The positions at h dt into probe (the velocity term and the
// twice-integrated polynomial in Horner's form):
//   x = x0 + h dt (v0 + h dt (a0/2 + h (b0/6 + h (b1/12 + ... + h b6/72)))).
void Ias15::NodePositions(double h, double dt)
{
    const double hdt = h * dt;
    for (std::size_t j = 0; j < comps; ++j)
    {
        double s = B(kOrder - 1)[j] / 72.0;
        s = B(5)[j] / 56.0 + h * s;
        s = B(4)[j] / 42.0 + h * s;
        s = B(3)[j] / 30.0 + h * s;
        s = B(2)[j] / 20.0 + h * s;
        s = B(1)[j] / 12.0 + h * s;
        s = B(0)[j] / 6.0 + h * s;
        s = acc0[j] / 2.0 + h * s;
        const double x = pos[j] + hdt * (vel[j] + hdt * s);
        (j % 2 == 0 ? probe.x : probe.y)[j / 2] = x;
    }
}

// The step the substep's end asks for, s (Pham, Rein and Spiegel 2024):
//   tau_i^2 = 2 |a_i|^2 / (|j_i|^2 + |a_i| |s_i|),  dt = sqrt(7) eps^(1/7) min_i tau_i,
// with the acceleration a, jerk j and snap s of every body at the end of
// the substep from its polynomial. Worked out in units of dt (j dt and
// s dt^2) so that no power of a tiny dt overflows. A body with no
// acceleration, or none that changes, sets no limit; +infinity when none does.
// *body is the body with the shortest timescale (the first of equals), or
// kNoBody when none sets a limit.
double Ias15::Criterion(double dt, std::size_t* body) const
{
    double shortest = std::numeric_limits<double>::infinity(); // tau^2 / dt^2
    for (std::size_t i = 0; i * 2 < comps; ++i)
    {
        double a2 = 0.0, j2 = 0.0, s2 = 0.0;
        for (std::size_t j = 2 * i; j < 2 * i + 2; ++j)
        {
            double a = B(6)[j], jerk = 7.0 * B(6)[j], snap = 42.0 * B(6)[j];
            for (int k = kOrder - 2; k >= 0; --k)
            {
                a = B(k)[j] + a;
                jerk = (k + 1.0) * B(k)[j] + jerk;
                snap = (k + 1.0) * k * B(k)[j] + snap;
            }
            a += acc0[j];
            a2 += a * a;
            j2 += jerk * jerk;
            s2 += snap * snap;
        }
        const double below = j2 + std::sqrt(a2 * s2);
        if (a2 > 0.0 && below > 0.0 && 2.0 * a2 / below < shortest)
        {
            shortest = 2.0 * a2 / below;
            *body = i;
        }
    }
    return StepFactor() * std::fabs(dt) * std::sqrt(shortest);
}

// The encounter that asked for less than the minimum substep, named for the
// caller that may merge it: body, whose timescale was the shortest, and the
// nearest body with mass to it, where the substep ended (pos). Only a body
// with mass pulls, so only such a body can be the other half of the
// encounter; of equally near ones the lower index. Reads only: the step's
// bits do not depend on it.
void Ias15::NameEncounter(std::size_t body, Ias15Tick& tick) const
{
    const std::size_t n = comps / 2;
    if (body >= n)
        return;
    std::size_t partner = kNoBody;
    double nearest = std::numeric_limits<double>::infinity(); // m^2
    for (std::size_t j = 0; j < n; ++j)
    {
        if (j == body || probe.m[j] == 0.0)
            continue;
        const double dx = pos[2 * j] - pos[2 * body];
        const double dy = pos[2 * j + 1] - pos[2 * body + 1];
        const double d2 = dx * dx + dy * dy;
        if (partner == kNoBody ? !std::isnan(d2) : d2 < nearest)
        {
            nearest = d2;
            partner = j;
        }
    }
    if (partner == kNoBody)
        return;
    tick.encounterFirst = static_cast<int>(std::min(body, partner));
    tick.encounterSecond = static_cast<int>(std::max(body, partner));
}

// The end of the substep (the same integrals at h = 1), added to the
// positions and velocities with compensated summation:
//   x1 = x0 + dt (v0 + dt (a0/2 + b0/6 + b1/12 + ... + b6/72))
//   v1 = v0 + dt (a0 + b0/2 + b1/3 + ... + b6/8)
void Ias15::Commit(double dt)
{
    static constexpr double kPosition[kOrder] = {6, 12, 20, 30, 42, 56, 72};
    for (std::size_t j = 0; j < comps; ++j)
    {
        double s = 0.0, v = 0.0;
        for (int k = kOrder - 1; k >= 0; --k)
        {
            s += B(k)[j] / kPosition[k];
            v += B(k)[j] / (k + 2.0);
        }
        s += acc0[j] / 2.0;
        v += acc0[j];
        AddCompensated(pos[j], posCarry[j], dt * (vel[j] + dt * s));
        AddCompensated(vel[j], velCarry[j], dt * v);
    }
}
