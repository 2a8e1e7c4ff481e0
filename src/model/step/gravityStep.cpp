#include "gravityStep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "constants.h"
#include "kernels.h"
#include "mathPath.h"
#include "pairPull.h"
#include "pairWorker.h"
#include "singleRounding.h"
#include "stepSplit.h"

namespace
{
// A body of mass exactly 0 is stepped as a test particle: its own pull and
// its acceleration use 1 kg in place of its mass, so it feels the field per
// unit mass instead of dividing 0 by 0.
float EffectiveMass(float mass)
{
    return mass == 0.0f ? 1.0f : mass;
}

// Rows that the helper thread may work out ahead of the body being stepped.
constexpr std::size_t kRingRows = 32;

// The working state of one step, reused from step to step; each thread that
// steps universes has its own.
//
// Body i feels the partners before it (j < i) where they are now, already
// moved in this step, and the partners after it (j > i) where they were when
// the step began. With two cores the partners of each body are split at a
// body h near the middle, and each thread takes one part of every row:
// - first half (i < h): the stepping thread works out and adds up partners
//   0 ... h-1 as it goes; the helper works out partners h ... N-1, which all
//   still stand where the step began, ahead into a ring of rows of pulls,
//   which the stepping thread then adds on in order (the split of these
//   rows may lie before h, at partner i+1 at the earliest, or after it);
// - second half (i >= h): partners 0 ... h-1 come first in the sum and have
//   all moved once the stepping thread is past body h-1, so the helper adds
//   them up itself and hands over just the two sums; the stepping thread goes
//   on from there with partners h ... N-1, which include the ones just moved.
// Every sum runs in increasing j, exactly as one loop would, so the result
// does not depend on the thread count. The threads meet once per row, never
// once per pair.
//
// Pulls are worked out by the path's kernel a block of partners at a time,
// and only for partners with mass: their positions are also kept packed
// (px, py, pm), in index order. A massless partner pulls with a zero, which
// changes a sum only when that sum is -0, so its pull is worked out one at a
// time in that rare case, in its place in the order (AddPulls).
struct StepScratch
{
    std::vector<float> x, y, m;      // m, m, kg; x and y follow the bodies as they move
    std::vector<float> px, py, pm;   // m, m, kg: the bodies with mass, packed, following them too
    std::vector<std::size_t> body;   // body[k]: index of the k-th body with mass
    std::vector<std::size_t> before; // before[j]: bodies with mass below index j, j = 0 ... N
    std::vector<double> rowX, rowY;  // N: kRingRows first-half rows of helper pulls (RowStart)
    std::vector<ForceSum> sums;      // kRingRows: second-half sums from the helper
    std::atomic<std::size_t> rowsReady{0}; // helper rows below this are written
    std::atomic<std::size_t> rowsDone{0};  // bodies below this have moved, and the
                                           // helper's rows for them are used up
    PullsKernel kernel = nullptr;          // the path this step takes
    PullsSumKernel sumKernel = nullptr;    // and its sums
    StepSplit split;                       // where the threads split the rows
    // The next row's sum over its first partners, added up beside the ring
    // row of the one before (AddRowBesideNext): row carriedRow's sums (N)
    // over partners 0 ... carriedTo-1.
    ForceSum carried{0.0f, 0.0f};
    std::size_t carriedTo = 0;
    std::size_t carriedRow = 0;
    bool shared = false; // the helper thread takes part in this step
};

// 0 in the first half's rows, 1 in the second's.
std::size_t HalfOf(const StepScratch& s, std::size_t i)
{
    return i < s.split.middle ? 0 : 1;
}

StepScratch& Scratch()
{
    thread_local StepScratch scratch;
    return scratch;
}

// Body i's mass (1 kg for a test particle) times G, m^3 s^-2.
double PullFactor(const StepScratch& s, std::size_t i)
{
    return static_cast<double>(EffectiveMass(s.m[i])) * pelastrum::kGravitationalConstant;
}

// The sums are passed and returned by value from here on: a sum whose
// address is taken lives in memory, which puts a store and a load into the
// chain of additions, one partner after the other.

// f plus the pulls on body i of partners jBegin ... jEnd-1, all of them
// massless, in order, for as long as they count: zeros cannot turn a sum
// back to -0, so once they stop counting the rest change nothing.
ForceSum AddMasslessPulls(const StepScratch& s, std::size_t i, std::size_t jBegin, std::size_t jEnd,
                          ForceSum f)
{
    for (std::size_t j = jBegin; j < jEnd && MinusZeroIn(f); ++j)
    {
        const PairPull p = PairPullOf(s.x[i], s.y[i], PullFactor(s, i), s.x[j], s.y[j], s.m[j]);
        f = AddPull(f, p.x, p.y);
    }
    return f;
}

// The end of the run of massless partners after the partner with mass k:
// the next partner with mass, or jEnd if that comes first.
std::size_t MasslessAfter(const StepScratch& s, std::size_t k, std::size_t jEnd)
{
    const std::size_t next = k + 1 < s.body.size() ? s.body[k + 1] : s.x.size();
    return std::min(next, jEnd);
}

// f plus, in order, the pulls on body i of the partners with mass
// kFirst ... kFirst+n-1 (pullX[t], pullY[t] for partner kFirst+t), each
// followed by the massless partners up to the next partner with mass, or up
// to jEnd, the end of the range of partners being added.
ForceSum AddPulls(const StepScratch& s, std::size_t i, std::size_t kFirst, std::size_t n,
                  std::size_t jEnd, const double* pullX, const double* pullY, ForceSum f)
{
    SumPair sum = PairOf(f);
    for (std::size_t t = 0; t < n; ++t)
    {
        sum = AddPull(sum, pullX + t, pullY + t);
        if (MinusZeroIn(sum))
        {
            const std::size_t k = kFirst + t;
            sum = PairOf(
                AddMasslessPulls(s, i, s.body[k] + 1, MasslessAfter(s, k, jEnd), SumOf(sum)));
        }
    }
    return SumOf(sum);
}

// f plus the pulls of partners jBegin ... jEnd-1 on body i, in order; i
// lies outside the range. The path's sum kernel takes the partners with
// mass; where the range holds massless ones it stops at every sum of -0 so
// that their zeros go in where they count.
ForceSum AddPullsOn(const StepScratch& s, std::size_t i, std::size_t jBegin, std::size_t jEnd,
                    ForceSum f)
{
    const std::size_t kBegin = s.before[jBegin];
    const std::size_t kEnd = s.before[jEnd];
    f = AddMasslessPulls(s, i, jBegin, kBegin < kEnd ? s.body[kBegin] : jEnd, f);
    const bool massless = kEnd - kBegin != jEnd - jBegin;
    const double miG = PullFactor(s, i);
    for (std::size_t k = kBegin; k < kEnd;)
    {
        const PullsAdded added = s.sumKernel(s.x[i], s.y[i], miG, &s.px[k], &s.py[k], &s.pm[k],
                                             kEnd - k, f, massless, nullptr);
        f = added.sum;
        k += added.count;
        f = AddMasslessPulls(s, i, s.body[k - 1] + 1, MasslessAfter(s, k - 1, jEnd), f);
    }
    return f;
}

// The first partner of the helper's row of first-half body i: partners
// from there on have not moved while body i is stepped.
std::size_t RowFrom(const StepScratch& s, std::size_t i)
{
    return std::max(i + 1, s.split.ringFrom);
}

// Where the helper's row of body i starts in the ring: a row holds the
// pulls of the partners with mass from RowFrom on.
std::size_t RowStart(const StepScratch& s, std::size_t i)
{
    return (i % kRingRows) * s.before[s.x.size()];
}

// True when the helper's row of body i has no massless partner.
bool RowHasMassOnly(const StepScratch& s, std::size_t i)
{
    const std::size_t from = RowFrom(s, i);
    return s.before[s.x.size()] - s.before[from] == s.x.size() - from;
}

// Works out body i's row of pulls from the partners RowFrom ... N-1 into
// the ring.
void WorkOutRow(StepScratch& s, std::size_t i)
{
    const std::size_t kBegin = s.before[RowFrom(s, i)];
    const std::size_t n = s.before[s.x.size()] - kBegin;
    const std::size_t start = RowStart(s, i);
    // data() + offset: with no partner with mass in the row (n = 0) the
    // offsets may stand at the end of the packed arrays, or the ring be empty.
    s.kernel(s.x[i], s.y[i], PullFactor(s, i), s.px.data() + kBegin, s.py.data() + kBegin,
             s.pm.data() + kBegin, n, s.rowX.data() + start, s.rowY.data() + start);
}

// f plus body i's row from WorkOutRow, in order, with the massless partners
// where they count; every partner is still where its pull was worked out
// from.
ForceSum AddRow(const StepScratch& s, std::size_t i, ForceSum f)
{
    const std::size_t count = s.x.size();
    const std::size_t from = RowFrom(s, i);
    const std::size_t kBegin = s.before[from];
    const std::size_t kEnd = s.before[count];
    f = AddMasslessPulls(s, i, from, kBegin < kEnd ? s.body[kBegin] : count, f);
    const std::size_t start = RowStart(s, i);
    return AddPulls(s, i, kBegin, kEnd - kBegin, count, s.rowX.data() + start,
                    s.rowY.data() + start, f);
}

// f plus body i's row from WorkOutRow, in order, where no partner in it is
// massless: added up by the path's sum kernel while it adds up the next
// body's pulls from partners 0 ... i-1 beside it, which have all moved. That
// sum is kept for the next row (carried); the ring row alone would leave
// the processor waiting on one addition after the other.
ForceSum AddRowBesideNext(StepScratch& s, std::size_t i, ForceSum f)
{
    const std::size_t next = i + 1;
    const std::size_t start = RowStart(s, i);
    OtherPulls ring{s.rowX.data() + start, s.rowY.data() + start,
                    s.before[s.x.size()] - s.before[RowFrom(s, i)], f};
    // The sum of the next row starts at +0, which no massless partner
    // before its first partner with mass can change.
    const std::size_t partners = s.before[i];
    const PullsAdded added =
        s.sumKernel(s.x[next], s.y[next], PullFactor(s, next), s.px.data(), s.py.data(),
                    s.pm.data(), partners, ForceSum{0.0f, 0.0f}, partners != i, &ring);
    s.carried = added.sum;
    s.carriedTo = added.count == 0 ? 0 : s.body[added.count - 1] + 1;
    s.carriedRow = next;
    return ring.sum;
}

// The helper's part of a step, row by row in order, never more than
// kRingRows ahead of the stepping thread.
void WorkOutHelperRows(StepScratch& s)
{
    const std::size_t count = s.x.size();
    const std::size_t h = s.split.middle;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The second half's partners are the first half's bodies, which must
        // have moved; the ring bound covers the rest.
        const std::size_t needDone = i < h ? 0 : h;
        const auto ready = [&] {
            const std::size_t done = s.rowsDone.load(std::memory_order_acquire);
            return done >= needDone && i < done + kRingRows;
        };
        WaitCounted(s.split.helperWaited[HalfOf(s, i)], ready);
        if (i < h)
        {
            WorkOutRow(s, i);
        }
        else
        {
            s.sums[i % kRingRows] = AddPullsOn(s, i, 0, h, ForceSum{0.0f, 0.0f});
        }
        s.rowsReady.store(i + 1, std::memory_order_release);
    }
}

void WaitForHelperRow(StepScratch& s, std::size_t i)
{
    WaitCounted(s.split.stepperWaited[HalfOf(s, i)],
                [&] { return s.rowsReady.load(std::memory_order_acquire) > i; });
}

// The force on body i (N) from every partner, in increasing j; works on the
// step's scratch arrays, which StepGravity keeps current.
ForceSum ForceOn(StepScratch& s, std::size_t i)
{
    const std::size_t count = s.x.size();
    ForceSum f{0.0f, 0.0f};
    if (!s.shared)
    {
        f = AddPullsOn(s, i, 0, i, f);
        return AddPullsOn(s, i, i + std::size_t(1), count, f);
    }
    if (i < s.split.middle)
    {
        std::size_t from = 0;
        if (s.carriedRow == i)
        {
            f = s.carried;
            from = s.carriedTo;
        }
        f = AddPullsOn(s, i, from, i, f);
        f = AddPullsOn(s, i, i + std::size_t(1), RowFrom(s, i), f);
        WaitForHelperRow(s, i);
        if (i + 1 < s.split.middle && RowHasMassOnly(s, i))
            return AddRowBesideNext(s, i, f);
        return AddRow(s, i, f);
    }
    WaitForHelperRow(s, i);
    f = s.sums[i % kRingRows];
    f = AddPullsOn(s, i, s.split.middle, i, f);
    return AddPullsOn(s, i, i + std::size_t(1), count, f);
}

// Fills the scratch arrays from bodies for a step, shared with the helper
// thread when helperHeld.
void Prepare(StepScratch& s, const systemeTab& bodies, bool helperHeld, MathPath path)
{
    const std::size_t count = bodies.GetCount();
    s.x.resize(count);
    s.y.resize(count);
    s.m.resize(count);
    s.px.clear();
    s.py.clear();
    s.pm.clear();
    s.body.clear();
    s.before.resize(count + 1);
    for (std::size_t k = 0; k < count; ++k)
    {
        const systeme& b = bodies[k];
        s.x[k] = b.GetX();
        s.y[k] = b.GetY();
        s.m[k] = b.GetMass();
        s.before[k] = s.body.size();
        if (s.m[k] != 0.0f)
        {
            s.px.push_back(s.x[k]);
            s.py.push_back(s.y[k]);
            s.pm.push_back(s.m[k]);
            s.body.push_back(k);
        }
    }
    s.before[count] = s.body.size();
    const PathKernels& kernels = KernelsOf(RunnablePath(path));
    s.kernel = kernels.pulls;
    s.sumKernel = kernels.sums;
    s.shared = helperHeld;
    if (s.shared)
    {
        const std::size_t rowLength = s.before[count];
        s.rowX.resize(kRingRows * rowLength);
        s.rowY.resize(kRingRows * rowLength);
        s.sums.resize(kRingRows);
        s.rowsReady.store(0);
        s.rowsDone.store(0);
        s.split.Begin(count);
        s.carriedRow = count; // none yet
    }
}
} // namespace

void PinStepSplit(double middle, double ring)
{
    Scratch().split.Pin(middle, ring);
}

void StepGravity(systemeTab& bodies, float deltat, PairWorker* worker, MathPath path)
{
    const std::size_t count = bodies.GetCount();
    StepScratch& s = Scratch();
    // Held to the end of the step; a second thread stepping at the same time
    // finds the helper taken and steps alone.
    const PairWorker::Lease lease(worker, count >= PairWorker::kParallelFrom);
    Prepare(s, bodies, lease.Held(), path);

    auto stepBodies = [&] {
        const double half = 0.5; // trapezoidal mean of old and new velocity
        for (std::size_t i = 0; i < count; ++i)
        {
            const ForceSum f = ForceOn(s, i);
            systeme& body = bodies[i];
            const float m = EffectiveMass(body.GetMass());

            // Explicit Euler on the velocity, all in single precision.
            body.SetVx((f.x / m) * deltat + body.GetVx());
            body.SetVy((f.y / m) * deltat + body.GetVy());

            // Position with the mean of old and new velocity: the sum in
            // single, the products and the addition in double.
            const float sx = body.GetVx() + body.GetOVx();
            const float sy = body.GetVy() + body.GetOVy();
            body.SetX(ToSingle(static_cast<double>(body.GetX()) +
                               static_cast<double>(sx) * half * static_cast<double>(deltat)));
            body.SetY(ToSingle(static_cast<double>(body.GetY()) +
                               static_cast<double>(sy) * half * static_cast<double>(deltat)));
            // Later bodies feel this one where it now is.
            s.x[i] = body.GetX();
            s.y[i] = body.GetY();
            if (s.m[i] != 0.0f)
            {
                s.px[s.before[i]] = s.x[i];
                s.py[s.before[i]] = s.y[i];
            }
            if (s.shared)
                s.rowsDone.store(i + 1, std::memory_order_release);
        }
    };
    if (s.shared)
    {
        const auto start = std::chrono::steady_clock::now();
        lease.RunBoth(stepBodies, [&] { WorkOutHelperRows(s); });
        s.split.Rebalance(std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
    }
    else
        stepBodies();
}
