#include "gravityStep.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "constants.h"
#include "pairWorker.h"

namespace
{
// A body of mass exactly 0 is stepped as a test particle: its own pull and
// its acceleration use 1 kg in place of its mass, so it feels the field per
// unit mass instead of dividing 0 by 0.
float EffectiveMass(float mass)
{
    return mass == 0.0f ? 1.0f : mass;
}

// Pull of one partner j on the body being stepped, as the two double
// products that the force sums add. The signs are folded in (a - b equals
// a + (-b) exactly), and a pair that adds nothing gives -0.0, which leaves
// any sum exactly as it was.
struct Pull
{
    double x;
    double y;
};

// Rows that the helper thread may work out ahead of the body being stepped.
constexpr std::size_t kRingRows = 32;

// From this many bodies on, the step is shared with the second thread; below
// it the hand-over costs more than it saves.
constexpr std::size_t kParallelFrom = 128;

// Force sums on one body, N, single precision as the step keeps them.
struct ForceSum
{
    float x;
    float y;
};

// The working state of one step, reused from step to step; each thread that
// steps universes has its own.
//
// Body i feels the partners before it (j < i) where they are now, already
// moved in this step, and the partners after it (j > i) where they were when
// the step began. With two cores the partners of each body are split at the
// middle body h, and each thread takes one part of every row:
// - first half (i < h): the stepping thread works out and adds up partners
//   0 ... h-1 as it goes; the helper works out partners h ... N-1, which all
//   still stand where the step began, ahead into a ring of rows of pulls,
//   which the stepping thread then adds on in order;
// - second half (i >= h): partners 0 ... h-1 come first in the sum and have
//   all moved once the stepping thread is past body h-1, so the helper adds
//   them up itself and hands over just the two sums; the stepping thread goes
//   on from there with partners h ... N-1, which include the ones just moved.
// Every sum runs in increasing j, exactly as one loop would, so the result
// does not depend on the thread count. The threads meet once per row, never
// once per pair.
struct StepScratch
{
    std::vector<float> x, y, m;            // m, m, kg; x and y follow the bodies as they move
    std::vector<Pull> rows;                // N * kRingRows: first-half rows of helper pulls
    std::vector<ForceSum> sums;            // kRingRows: second-half sums from the helper
    std::atomic<std::size_t> rowsReady{0}; // helper rows below this are written
    std::atomic<std::size_t> rowsDone{0};  // bodies below this have moved, and the
                                           // helper's rows for them are used up
    bool shared = false;                   // the helper thread takes part in this step
};

// h, where the two threads split every row of partners.
std::size_t Middle(const StepScratch& s)
{
    return s.x.size() / 2;
}

StepScratch& Scratch()
{
    thread_local StepScratch scratch;
    return scratch;
}

// Every intermediate below is rounded where the comments say: the rounding
// points are part of the trajectories, so keep single and double exactly as
// they are (and build without floating-point contraction).
Pull PairPull(float xi, float yi, double miG, float xj, float yj, float mj)
{
    const float dx = xi - xj;           // single
    const float dy = yi - yj;           // single
    const float r2 = dy * dy + dx * dx; // single squares, single sum
    double q = static_cast<double>(dy) / std::sqrt(static_cast<double>(r2));
    // Rounding can push |q| just past 1 for (nearly) equal x; keep the angle
    // on the line between the bodies instead of losing its y part.
    if (q > 1.0)
        q = 1.0;
    else if (q < -1.0)
        q = -1.0;
    float alpha = static_cast<float>(std::asin(q));
    if (std::isnan(alpha))
        alpha = 0.0f;
    const float F = static_cast<float>(miG * static_cast<double>(mj) / static_cast<double>(r2));
    // Coincident bodies (r2 = 0) or a pull beyond the float range would
    // poison the whole universe with inf/NaN; such a pair adds nothing.
    if (!std::isfinite(F))
        return {-0.0, -0.0};
    const double a = static_cast<double>(alpha);
    const double Fd = static_cast<double>(F);
    const double along = Fd * std::cos(a);
    // Toward the partner along x: added when it lies at greater x, else taken away.
    return {dx < 0.0f ? along : -along, -(Fd * std::sin(a))};
}

double PullFactor(const StepScratch& s, std::size_t i)
{
    return static_cast<double>(EffectiveMass(s.m[i])) * pelastrum::kGravitationalConstant;
}

void Add(ForceSum& f, Pull p)
{
    f.x = static_cast<float>(static_cast<double>(f.x) + p.x);
    f.y = static_cast<float>(static_cast<double>(f.y) + p.y);
}

// A massless partner pulls with a zero, which changes a sum only when that
// sum is -0 (+0 plus a zero of either sign is +0; -0 plus +0 is +0). Test
// particles are often most of a universe, so their trigonometry is done only
// in that rare case.
bool ZeroPullCounts(const ForceSum& f)
{
    return (f.x == 0.0f && std::signbit(f.x)) || (f.y == 0.0f && std::signbit(f.y));
}

// Adds the pulls of partners jBegin ... jEnd-1 on body i to f, in order.
void AddPullsOn(const StepScratch& s, std::size_t i, std::size_t jBegin, std::size_t jEnd,
                ForceSum& f)
{
    const float xi = s.x[i];
    const float yi = s.y[i];
    const double miG = PullFactor(s, i);
    for (std::size_t j = jBegin; j < jEnd; ++j)
        if (s.m[j] != 0.0f || ZeroPullCounts(f))
            Add(f, PairPull(xi, yi, miG, s.x[j], s.y[j], s.m[j]));
}

// Marks a massless partner in a row of pulls worked out ahead: a real pull
// is never NaN (a pair without a finite force gives -0.0).
const Pull kMassless = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::quiet_NaN()};

// The pulls of partners jBegin ... jEnd-1 on body i, into out[0], out[1], ...
void PullsOn(const StepScratch& s, std::size_t i, std::size_t jBegin, std::size_t jEnd, Pull* out)
{
    const float xi = s.x[i];
    const float yi = s.y[i];
    const double miG = PullFactor(s, i);
    for (std::size_t j = jBegin; j < jEnd; ++j)
        out[j - jBegin] =
            s.m[j] == 0.0f ? kMassless : PairPull(xi, yi, miG, s.x[j], s.y[j], s.m[j]);
}

// Adds a row of pulls from PullsOn (partners jBegin ... jEnd-1) to f, in
// order. When a massless partner's zero counts, its pull is worked out here;
// every partner is still where its pull was worked out from.
void AddRow(const StepScratch& s, std::size_t i, const Pull* row, std::size_t jBegin,
            std::size_t jEnd, ForceSum& f)
{
    for (std::size_t j = jBegin; j < jEnd; ++j)
    {
        Pull p = row[j - jBegin];
        if (std::isnan(p.x))
        {
            if (!ZeroPullCounts(f))
                continue;
            p = PairPull(s.x[i], s.y[i], PullFactor(s, i), s.x[j], s.y[j], s.m[j]);
        }
        Add(f, p);
    }
}

Pull* Row(StepScratch& s, std::size_t i)
{
    return s.rows.data() + (i % kRingRows) * s.x.size();
}

// The helper's part of a step, row by row in order, never more than
// kRingRows ahead of the stepping thread.
void WorkOutHelperRows(StepScratch& s)
{
    const std::size_t count = s.x.size();
    const std::size_t h = Middle(s);
    for (std::size_t i = 0; i < count; ++i)
    {
        // The second half's partners are the first half's bodies, which must
        // have moved; the ring bound covers the rest.
        const std::size_t needDone = i < h ? 0 : h;
        pairworker::WaitUntil([&] {
            const std::size_t done = s.rowsDone.load(std::memory_order_acquire);
            return done >= needDone && i < done + kRingRows;
        });
        if (i < h)
        {
            PullsOn(s, i, h, count, Row(s, i));
        }
        else
        {
            ForceSum f{0.0f, 0.0f};
            AddPullsOn(s, i, 0, h, f);
            s.sums[i % kRingRows] = f;
        }
        s.rowsReady.store(i + 1, std::memory_order_release);
    }
}

void WaitForHelperRow(const StepScratch& s, std::size_t i)
{
    pairworker::WaitUntil([&] { return s.rowsReady.load(std::memory_order_acquire) > i; });
}

// The force on body i (N) from every partner, in increasing j; works on the
// step's scratch arrays, which StepGravity keeps current.
ForceSum ForceOn(StepScratch& s, std::size_t i)
{
    const std::size_t count = s.x.size();
    ForceSum f{0.0f, 0.0f};
    if (!s.shared)
    {
        AddPullsOn(s, i, 0, i, f);
        AddPullsOn(s, i, i + std::size_t(1), count, f);
    }
    else if (i < Middle(s))
    {
        AddPullsOn(s, i, 0, i, f);
        AddPullsOn(s, i, i + std::size_t(1), Middle(s), f);
        WaitForHelperRow(s, i);
        AddRow(s, i, Row(s, i), Middle(s), count, f);
    }
    else
    {
        WaitForHelperRow(s, i);
        f = s.sums[i % kRingRows];
        AddPullsOn(s, i, Middle(s), i, f);
        AddPullsOn(s, i, i + std::size_t(1), count, f);
    }
    return f;
}
} // namespace

void StepGravity(systemeTab& bodies, float deltat)
{
    const std::size_t count = bodies.GetCount();
    StepScratch& s = Scratch();
    s.x.resize(count);
    s.y.resize(count);
    s.m.resize(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        s.x[k] = bodies[k].GetX();
        s.y[k] = bodies[k].GetY();
        s.m[k] = bodies[k].GetMass();
    }
    s.shared = count >= kParallelFrom && pairworker::Available();
    if (s.shared)
    {
        s.rows.resize(kRingRows * count);
        s.sums.resize(kRingRows);
        s.rowsReady.store(0);
        s.rowsDone.store(0);
    }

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
            body.SetX(
                static_cast<float>(static_cast<double>(body.GetX()) +
                                   static_cast<double>(sx) * half * static_cast<double>(deltat)));
            body.SetY(
                static_cast<float>(static_cast<double>(body.GetY()) +
                                   static_cast<double>(sy) * half * static_cast<double>(deltat)));
            // Later bodies feel this one where it now is.
            s.x[i] = body.GetX();
            s.y[i] = body.GetY();
            if (s.shared)
                s.rowsDone.store(i + 1, std::memory_order_release);
        }
    };
    if (s.shared)
        pairworker::RunBoth(stepBodies, [&] { WorkOutHelperRows(s); });
    else
        stepBodies();
}
