// View, Predicted Paths without a display: which bodies get a path, how
// long each is, the course itself relative to the origin, and the worker
// thread that hands out only the latest request's paths.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "constants.h"
#include "integrator.h"
#include "pathWorker.h"
#include "predictedPaths.h"

namespace
{
constexpr double kEarthMass = 5.97e24; // kg
constexpr double kOrbitRadius = 7e6;   // m

// A heavy body with a light one on a circular orbit 7000 km out, both
// drifting along x at drift m/s, so that a path taken in world coordinates
// would not close.
univers CircularPair(float drift)
{
    const double v = std::sqrt(pelastrum::kGravitationalConstant * kEarthMass / kOrbitRadius);
    univers u;
    u.AddSystem(systeme(0.0f, 0.0f, drift, 0.0f, static_cast<float>(kEarthMass), 6.4e6f));
    systeme moon(static_cast<float>(kOrbitRadius), 0.0f, drift, static_cast<float>(v), 1.0f, 1e3f);
    moon.SetRGB(200, 40, 0);
    u.AddSystem(moon);
    return u;
}

PathPrediction::Stepper Leapfrog()
{
    return [integrator = Integrator(IntegratorKind::Leapfrog)](univers& u, float dt) mutable {
        integrator.Step(u, dt);
    };
}

double Distance(const PreviewPath::Point& a, const PreviewPath::Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Over the one period its length is set to, a circular orbit comes back to
// where it started, seen from the body it orbits however both drift; on the
// way it reaches the far side, a diameter away.
TEST(PathPrediction, ACircularOrbitComesBackToItsStartAfterOnePeriod)
{
    const float dt = 2.0f;
    const double v = std::sqrt(pelastrum::kGravitationalConstant * kEarthMass / kOrbitRadius);
    const double period = 2.0 * M_PI * kOrbitRadius / v; // about 5,830 s
    for (const float drift : {0.0f, 3e4f})
    {
        SCOPED_TRACE(drift);
        const univers u = CircularPair(drift);
        const int ticks = PathPrediction::TicksFor(u, 1, dt);
        EXPECT_NEAR(ticks * dt, period, 0.01 * period);
        const PredictedPaths paths = PathPrediction::Compute(u, ViewOrigin(0), {1}, Leapfrog(), dt);
        ASSERT_EQ(paths.size(), 1u);
        const std::vector<PreviewPath::Point>& p = paths[0].points;
        ASSERT_EQ(p.size(), static_cast<std::size_t>(ticks) + 1);
        EXPECT_NEAR(p.front().x, kOrbitRadius, 1.0);
        EXPECT_NEAR(p.front().y, 0.0, 1.0);
        // Rounded up to whole ticks, the end may run on by one tick's way.
        EXPECT_LT(Distance(p.back(), p.front()), 2.0 * v * dt + 0.001 * kOrbitRadius);
        double farthest = 0.0;
        for (const PreviewPath::Point& q : p)
        {
            farthest = std::max(farthest, Distance(q, p.front()));
            ASSERT_NEAR(std::hypot(q.x, q.y), kOrbitRadius, 0.005 * kOrbitRadius);
        }
        EXPECT_NEAR(farthest, 2.0 * kOrbitRadius, 0.005 * kOrbitRadius);
        EXPECT_EQ(paths[0].body, 1);
        EXPECT_EQ(paths[0].red, 200);
        EXPECT_EQ(paths[0].green, 40);
    }
}

// Each point is the body's place less the origin's in the same stepped
// state: a body origin, or the centre of mass.
TEST(PathPrediction, EachPointIsRelativeToTheOriginOfItsOwnState)
{
    univers u = CircularPair(1e4f);
    u.AddSystem(systeme(-2e7f, 5e6f, 0.0f, -3e3f, 1e22f, 1e5f));
    const float dt = 30.0f;
    for (const ViewOrigin& origin : {ViewOrigin(0), ViewOrigin(2), ViewOrigin(0, true)})
    {
        SCOPED_TRACE(origin.body + (origin.centreOfMass ? 100 : 0));
        const std::vector<int> bodies = PathPrediction::Chosen(u, origin, -1);
        const PredictedPaths paths = PathPrediction::Compute(u, origin, bodies, nullptr, dt);
        ASSERT_EQ(paths.size(), bodies.size());
        univers copy = u;
        for (int tick = 0; tick <= 40; ++tick)
        {
            if (tick > 0)
                copy.UpdateTime(dt);
            ViewOrigin::State o;
            ASSERT_TRUE(origin.Locate(copy, o));
            for (const PredictedPath& p : paths)
            {
                const systeme b = copy.GetSystem(p.body);
                ASSERT_EQ(p.points[tick].x, double(b.GetX()) - o.x) << p.body << " " << tick;
                ASSERT_EQ(p.points[tick].y, double(b.GetY()) - o.y) << p.body << " " << tick;
            }
        }
    }
    // The universe handed in is left as it was; indices outside it get no path.
    EXPECT_EQ(PathPrediction::Compute(u, ViewOrigin(0), {7, -1}, nullptr, dt).size(), 0u);
}

// Without a selection: every body but the one at the centre, heaviest
// first, the lower index first among equals, at most fifty. A selection
// stands alone, unless it is the centre or no body.
TEST(PathPrediction, ChoosesAtMostFiftyHeaviestFirstOrTheSelection)
{
    univers u;
    // 60 bodies; masses repeat every 20 so that ties are many; body 39 is
    // among the heaviest and at the centre.
    for (int i = 0; i < 60; ++i)
        u.AddSystem(systeme(1e6f * static_cast<float>(i), 0, 0, 0,
                            1e20f * static_cast<float>(1 + i % 20), 1));
    const std::vector<int> chosen = PathPrediction::Chosen(u, ViewOrigin(39), -1);
    ASSERT_EQ(chosen.size(), static_cast<std::size_t>(PathPrediction::kMaxPaths));
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 39), 0) << "the centre has none";
    for (std::size_t k = 1; k < chosen.size(); ++k)
    {
        const float a = u.GetSystem(chosen[k - 1]).GetMass(), b = u.GetSystem(chosen[k]).GetMass();
        ASSERT_TRUE(a > b || (a == b && chosen[k - 1] < chosen[k])) << k;
    }
    // The 59 others by mass: 19, 59 (mass 20, 39 at the centre), then 18, 38, 58 ...
    EXPECT_EQ(std::vector<int>(chosen.begin(), chosen.begin() + 5),
              (std::vector<int>{19, 59, 18, 38, 58}));
    // The ten lightest left out: masses 1 to 3 and one of 4 (3 + 3 + 3 + 1).
    EXPECT_EQ(u.GetSystem(chosen.back()).GetMass(), 4e20f);

    const struct
    {
        const char* what;
        ViewOrigin origin;
        int selected;
        std::vector<int> chosen;
    } cases[] = {
        {"a selected body alone", ViewOrigin(39), 3, {3}},
        {"the selected body at the centre: nothing", ViewOrigin(3), 3, {}},
        {"a selection outside the universe: nothing", ViewOrigin(0), 60, {}},
        {"the centre of mass leaves the origin's body in", ViewOrigin(39, true), 39, {39}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathPrediction::Chosen(u, c.origin, c.selected), c.chosen) << c.what;

    // Massless, the centre of mass falls back on body 0, which is then left out.
    const univers light{[] {
        univers w;
        for (int i = 0; i < 3; ++i)
            w.AddSystem(systeme(static_cast<float>(i), 0, 0, 0, 0, 1));
        return w;
    }()};
    EXPECT_EQ(PathPrediction::Chosen(light, ViewOrigin(2, true), -1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(PathPrediction::Chosen(univers(), ViewOrigin(0), -1).empty());
}

// One orbit when bound, else a thousand ticks; never more than 20,000, and
// each path in one run keeps its own length.
TEST(PathPrediction, PathLengthIsOneOrbitWhenBoundElseAThousandTicks)
{
    univers u = CircularPair(0.0f);
    // Far and slow: bound, but its period is many times 20,000 ticks of 2 s.
    u.AddSystem(systeme(4e8f, 0, 0, 1000.0f, 1.0f, 1e3f));
    // Too fast to be bound.
    u.AddSystem(systeme(-1e7f, 0, 0, 2e4f, 1.0f, 1e3f));
    const float dt = 2.0f;
    const int orbit = PathPrediction::TicksFor(u, 1, dt);
    EXPECT_GT(orbit, 2000);
    EXPECT_LT(orbit, 3500);
    EXPECT_EQ(PathPrediction::TicksFor(u, 2, dt), PathPrediction::kMaxTicks);
    EXPECT_EQ(PathPrediction::TicksFor(u, 3, dt), PathPrediction::kUnboundTicks);
    EXPECT_EQ(PathPrediction::TicksFor(u, 1, 0.0f), PathPrediction::kUnboundTicks)
        << "no step, no orbit's worth of ticks";
    EXPECT_EQ(PathPrediction::TicksFor(u, 1, -dt), orbit) << "stepping back, the same orbit";
    EXPECT_EQ(PathPrediction::TicksFor(u, 1, 1e9f), 1) << "at least one tick";

    const PredictedPaths paths = PathPrediction::Compute(u, ViewOrigin(0), {3, 1}, nullptr, dt);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].body, 3);
    EXPECT_EQ(paths[0].points.size(), static_cast<std::size_t>(PathPrediction::kUnboundTicks) + 1);
    EXPECT_EQ(paths[1].points.size(), static_cast<std::size_t>(orbit) + 1);
}

// A step that leaves the range of numbers ends every path after the start;
// a cancelled prediction gives none.
TEST(PathPrediction, EndsWhereNumbersRunOutAndGivesNothingWhenCancelled)
{
    const univers u = CircularPair(0.0f);
    const PredictedPaths huge =
        PathPrediction::Compute(u, ViewOrigin(0), {1}, nullptr, std::numeric_limits<float>::max());
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].points.size(), 1u);
    int asked = 0;
    const PredictedPaths cancelled = PathPrediction::Compute(u, ViewOrigin(0), {1}, nullptr, 2.0f,
                                                             [&asked] { return ++asked > 10; });
    EXPECT_TRUE(cancelled.empty());
    EXPECT_EQ(asked, 11) << "asked before each tick, and no further";
}

// Waits (for the worker's thread) until done() holds or 20 s have passed;
// done is asked once more only while it has not held (it may take).
template <class Done> bool WaitFor(const Done& done)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The worker hands out what Compute gives, once, under the ticket Start
// returned; Stop leaves nothing to take.
TEST(PathWorker, HandsOutThePathsOfTheLatestRequestOnce)
{
    const univers u = CircularPair(1e3f);
    PathWorker worker;
    PredictedPaths out;
    EXPECT_EQ(worker.Take(out), 0u) << "nothing asked yet";
    const std::uint64_t ticket = worker.Start({u, ViewOrigin(0), {1}, Leapfrog(), 5.0f});
    EXPECT_GT(ticket, 0u);
    ASSERT_TRUE(WaitFor([&] { return worker.Take(out) != 0; }));
    EXPECT_FALSE(worker.Busy());
    const PredictedPaths direct = PathPrediction::Compute(u, ViewOrigin(0), {1}, Leapfrog(), 5.0f);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].points.size(), direct[0].points.size());
    for (std::size_t k = 0; k < out[0].points.size(); ++k)
    {
        ASSERT_EQ(out[0].points[k].x, direct[0].points[k].x) << k;
        ASSERT_EQ(out[0].points[k].y, direct[0].points[k].y) << k;
    }
    EXPECT_EQ(worker.Take(out), 0u) << "taken once";

    worker.Start({u, ViewOrigin(0), {1}, nullptr, 5.0f});
    worker.Stop();
    EXPECT_FALSE(worker.Busy());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(worker.Take(out), 0u) << "stopped: nothing comes";
}

// A request that completes after a newer one was made is dropped: the
// first request's last tick is held until the second is asked for, and the
// second's first tick until the first has had time to finish.
TEST(PathWorker, ALateResultForAnOldRequestIsDropped)
{
    const univers u = CircularPair(0.0f);
    std::atomic<bool> firstAtLastTick{false}, releaseFirst{false};
    std::atomic<bool> secondStarted{false}, releaseSecond{false};
    // A body too fast to be bound: the first request's length is known.
    univers fast = u;
    fast.AddSystem(systeme(-1e7f, 0, 0, 2e4f, 1.0f, 1e3f));
    ASSERT_EQ(PathPrediction::TicksFor(fast, 2, 5.0f), PathPrediction::kUnboundTicks);
    int firstTicks = 0;
    PathPrediction::Stepper first = [&](univers& w, float dt) {
        if (++firstTicks == PathPrediction::kUnboundTicks)
        {
            firstAtLastTick = true;
            while (!releaseFirst)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        w.UpdateTime(dt);
    };
    PathPrediction::Stepper second = [&](univers& w, float dt) {
        secondStarted = true;
        while (!releaseSecond)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        w.UpdateTime(dt);
    };
    PathWorker worker;
    const std::uint64_t old = worker.Start({fast, ViewOrigin(0), {2}, first, 5.0f});
    ASSERT_TRUE(WaitFor([&] { return firstAtLastTick.load(); }));
    const std::uint64_t latest = worker.Start({fast, ViewOrigin(0), {1}, second, 5.0f});
    EXPECT_GT(latest, old);
    releaseFirst = true;
    // The first request is past its last tick once the second starts.
    ASSERT_TRUE(WaitFor([&] { return secondStarted.load(); }));
    PredictedPaths out;
    EXPECT_EQ(worker.Take(out), 0u) << "the old request's paths were handed out";
    EXPECT_TRUE(worker.Busy());
    releaseSecond = true;
    std::uint64_t taken = 0;
    ASSERT_TRUE(WaitFor([&] { return (taken = worker.Take(out)) != 0; }));
    EXPECT_EQ(taken, latest);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].body, 1);
}
} // namespace
