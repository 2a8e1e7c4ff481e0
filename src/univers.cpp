#include "univers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "pairWorker.h"

#include "universeFile.h"

namespace
{
// Gravitational constant, m^3 kg^-1 s^-2, held in double precision.
constexpr double G = 6.67e-11;

// A body of mass exactly 0 is stepped as a test particle: its own pull and
// its acceleration use 1 kg in place of its mass, so it feels the field per
// unit mass instead of dividing 0 by 0.
float EffectiveMass(float mass)
{
    return mass == 0.0f ? 1.0f : mass;
}
} // namespace

void systemeTab::Insert(const systeme& item, std::size_t index, std::size_t n)
{
    if (index > items.size())
        return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), n, item);
}

void systemeTab::RemoveAt(std::size_t index, std::size_t n)
{
    if (index >= items.size())
        return;
    const std::size_t last = index + std::min(n, items.size() - index);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index),
                items.begin() + static_cast<std::ptrdiff_t>(last));
}

systeme univers::GetSystem(int csysnumber) const
{
    if (csysnumber < 0 || csysnumber >= GetSystemNumber())
        return systeme();
    return mysys[static_cast<std::size_t>(csysnumber)];
}

void univers::RemoveSystem(int csysnumber)
{
    if (csysnumber < 0)
        return;
    mysys.RemoveAt(static_cast<std::size_t>(csysnumber));
}

void univers::Clear()
{
    mysys.Clear();
    absolutetime = 0.0f;
}

namespace
{
// Pull of one partner j on the body being stepped, as the two double
// products that the force sums add. The signs are folded in (a - b equals
// a + (-b) exactly), and a pair that adds nothing gives -0.0, which leaves
// any sum exactly as it was.
struct Pull
{
    double x;
    double y;
};

// Marks a massless partner, whose pull is left to AddPull: a real pull is
// never NaN (a pair without a finite force gives -0.0).
const Pull kMassless = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::quiet_NaN()};

// Rows of pulls that the helper thread may work out ahead of the bodies
// being stepped.
constexpr std::size_t kRingRows = 32;

// From this many bodies on, the step is shared with the second thread; below
// it the hand-over costs more than it saves.
constexpr std::size_t kParallelFrom = 128;

// The working state of one step, reused from step to step; each thread that
// steps universes has its own.
//
// Body i feels the partners before it (j < i) where they are now, already
// moved in this step, and the partners after it (j > i) where they were when
// the step began. The second kind needs nothing from the step itself, so with
// two cores a helper thread works those rows out ahead (row i: the pulls of
// j = i + 1 ... on body i) into a ring, while the stepping thread does the
// first kind and adds everything up in increasing j, exactly as one loop would.
struct StepScratch
{
    std::vector<float> x, y, m;      // m, m, kg; x and y follow the bodies as they move
    std::vector<Pull> pulls;         // N, the pulls on the body being stepped
    std::vector<Pull> rows;          // N, kRingRows rows of the helper's pulls
    std::atomic<std::size_t> rowsReady{0}; // rows below this are written
    std::atomic<std::size_t> rowsUsed{0};  // rows below this have been added up
    bool shared = false;             // the helper thread takes part in this step
};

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
    const float F =
        static_cast<float>(miG * static_cast<double>(mj) / static_cast<double>(r2));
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
    return static_cast<double>(EffectiveMass(s.m[i])) * G;
}

// The pulls of partners jBegin to jEnd - 1 on body i, into out[0], out[1], ...
void PullsOn(const StepScratch& s, std::size_t i, std::size_t jBegin, std::size_t jEnd, Pull* out)
{
    const float xi = s.x[i];
    const float yi = s.y[i];
    const double miG = PullFactor(s, i);
    for (std::size_t j = jBegin; j < jEnd; ++j)
        out[j - jBegin] = s.m[j] == 0.0f ? kMassless : PairPull(xi, yi, miG, s.x[j], s.y[j], s.m[j]);
}

// Adds the pull of partner j on body i to the sums. A massless partner pulls
// with a zero, which changes a sum only when that sum is -0 (+0 plus a zero
// of either sign is +0; -0 plus +0 is +0); test particles are often most of a
// universe, so their trigonometry is done only in that rare case. At summing
// time every partner is still where its pull was worked out from.
void AddPull(const StepScratch& s, std::size_t i, std::size_t j, Pull p, float& fx, float& fy)
{
    if (std::isnan(p.x))
    {
        if (!(fx == 0.0f && std::signbit(fx)) && !(fy == 0.0f && std::signbit(fy)))
            return;
        p = PairPull(s.x[i], s.y[i], PullFactor(s, i), s.x[j], s.y[j], s.m[j]);
    }
    fx = static_cast<float>(static_cast<double>(fx) + p.x);
    fy = static_cast<float>(static_cast<double>(fy) + p.y);
}

Pull* Row(StepScratch& s, std::size_t i)
{
    return s.rows.data() + (i % kRingRows) * s.x.size();
}

// The helper's part of a step: every row of later partners, in order, never
// more than kRingRows ahead of the stepping thread.
void WorkOutLaterPartners(StepScratch& s)
{
    const std::size_t count = s.x.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        pairworker::WaitUntil(
            [&] { return i < s.rowsUsed.load(std::memory_order_acquire) + kRingRows; });
        PullsOn(s, i, i + 1, count, Row(s, i));
        s.rowsReady.store(i + 1, std::memory_order_release);
    }
}
} // namespace

// Works on the step's scratch arrays, which UpdateTime keeps current.
void univers::AddGravityForce(float /*deltat*/, unsigned int i)
{
    StepScratch& s = Scratch();
    const std::size_t count = s.x.size();
    Pull* earlier = s.pulls.data();
    PullsOn(s, i, 0, i, earlier);

    const Pull* later = earlier + i;
    if (s.shared)
    {
        pairworker::WaitUntil([&] { return s.rowsReady.load(std::memory_order_acquire) > i; });
        later = Row(s, i);
    }
    else
    {
        PullsOn(s, i, i + 1, count, earlier + i);
    }

    fx = 0.0f;
    fy = 0.0f;
    for (std::size_t k = 0; k < i; ++k)
        AddPull(s, i, k, earlier[k], fx, fy);
    for (std::size_t k = 0; k + i + 1 < count; ++k)
        AddPull(s, i, i + 1 + k, later[k], fx, fy);
    if (s.shared)
        s.rowsUsed.store(std::size_t(i) + 1, std::memory_order_release);
}

void univers::UpdateTime(float deltat)
{
    const std::size_t count = mysys.GetCount();
    StepScratch& s = Scratch();
    s.x.resize(count);
    s.y.resize(count);
    s.m.resize(count);
    s.pulls.resize(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        s.x[k] = mysys[k].GetX();
        s.y[k] = mysys[k].GetY();
        s.m[k] = mysys[k].GetMass();
    }
    s.shared = count >= kParallelFrom && pairworker::Available();
    if (s.shared)
    {
        s.rows.resize(kRingRows * count);
        s.rowsReady.store(0);
        s.rowsUsed.store(0);
    }

    auto stepBodies = [&] {
        const double half = 0.5; // trapezoidal mean of old and new velocity
        for (std::size_t i = 0; i < count; ++i)
        {
            fx = 0.0f;
            fy = 0.0f;
            AddGravityForce(deltat, static_cast<unsigned int>(i));
            systeme& body = mysys[i];
            const float m = EffectiveMass(body.GetMass());

            // Explicit Euler on the velocity, all in single precision.
            body.SetVx((fx / m) * deltat + body.GetVx());
            body.SetVy((fy / m) * deltat + body.GetVy());

            // Position with the mean of old and new velocity: the sum in
            // single, the products and the addition in double.
            const float sx = body.GetVx() + body.GetOVx();
            const float sy = body.GetVy() + body.GetOVy();
            body.SetX(static_cast<float>(static_cast<double>(body.GetX()) +
                                         static_cast<double>(sx) * half *
                                             static_cast<double>(deltat)));
            body.SetY(static_cast<float>(static_cast<double>(body.GetY()) +
                                         static_cast<double>(sy) * half *
                                             static_cast<double>(deltat)));
            // Later bodies feel this one where it now is.
            s.x[i] = body.GetX();
            s.y[i] = body.GetY();
        }
    };
    if (s.shared)
        pairworker::RunBoth(stepBodies, [&] { WorkOutLaterPartners(s); });
    else
        stepBodies();
    absolutetime = absolutetime + deltat;
}

// Both take the file name by value, as callers of the save-file interface
// have always passed it; a copy per save or load costs nothing that matters.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
UniverseFileResult univers::SaveUniverse(wxString filename) const
{
    return universefile::SaveFile(mysys, filename);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param)
UniverseFileResult univers::LoadUniverse(wxString filename)
{
    // LoadFile replaces the bodies only once the file has been read whole, so
    // a mistyped name or an unreadable file leaves the universe as it was.
    const UniverseFileResult result = universefile::LoadFile(filename, &mysys);
    if (result.ok)
        absolutetime = 0.0f;
    return result;
}

bool univers::CheckPointAsNumericSeparator()
{
    return universefile::CheckPointAsNumericSeparator();
}

void univers::ChangeCommaToPoint(wxString* str)
{
    universefile::ChangeCommaToPoint(str);
}

void univers::ChangePointToComma(wxString* str)
{
    universefile::ChangePointToComma(str);
}
