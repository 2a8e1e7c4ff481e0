// The preview path of a body about to be launched: the course a stepped copy
// of the universe gives it, relative to the origin, and the worker thread
// that works it out. No display needed.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "previewPath.h"
#include "previewWorker.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"

namespace
{
univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

// A satellite 5e7 m out, on a nearly circular orbit.
const systeme kLaunched(5e7f, 0.0f, 0.0f, 2824.0f, 100.0f, 20.0f);

// The course as a user would check it by hand: append the body, step a copy,
// subtract the origin's position.
std::vector<PreviewPath::Point> SteppedCopy(univers u, const systeme& body, int origin,
                                            bool centreOfMass, int steps, float dt)
{
    u.AddSystem(body);
    std::vector<PreviewPath::Point> out;
    for (int k = 0; k <= steps; ++k)
    {
        if (k > 0)
            u.UpdateTime(dt);
        ViewOrigin::State s;
        EXPECT_TRUE(ViewOrigin(origin, centreOfMass).Locate(u, s));
        const systeme b = u.GetSystem(u.GetSystemNumber() - 1);
        out.push_back({double(b.GetX()) - s.x, double(b.GetY()) - s.y});
    }
    return out;
}

void ExpectSame(const std::vector<PreviewPath::Point>& a, const std::vector<PreviewPath::Point>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k)
    {
        ASSERT_EQ(a[k].x, b[k].x) << "point " << k;
        ASSERT_EQ(a[k].y, b[k].y) << "point " << k;
    }
}

TEST(PreviewPath, IsTheCourseOfASteppedCopy)
{
    struct Case
    {
        const char* what;
        int origin;
        bool centreOfMass;
        float dt;
    };
    const Case cases[] = {
        {"around body 0", 0, false, 150.0f},
        {"around body 3, longer steps", 3, false, 600.0f},
        {"around the centre of mass, the new body in it", 0, true, 150.0f},
    };
    const univers u = Starting();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<PreviewPath::Point> path = PreviewPath::Compute(
            u, kLaunched, ViewOrigin(c.origin, c.centreOfMass), nullptr, c.dt, 400);
        ExpectSame(path, SteppedCopy(u, kLaunched, c.origin, c.centreOfMass, 400, c.dt));
    }
    // The universe handed in is not stepped.
    EXPECT_EQ(testsupport::FirstDifference(u, Starting()), "");
}

TEST(PreviewPath, StepsWithTheStepperAndTimeStepGiven)
{
    // A stepper that only drifts every body along its velocity stands for
    // another integrator: the path must follow it, not the built-in step.
    std::vector<float> steps;
    const PreviewPath::Stepper drift = [&steps](univers& w, float dt) {
        steps.push_back(dt);
        univers next;
        for (int i = 0; i < w.GetSystemNumber(); ++i)
        {
            systeme b = w.GetSystem(i);
            b.SetX(b.GetX() + b.GetVx() * dt);
            b.SetY(b.GetY() + b.GetVy() * dt);
            next.AddSystem(b);
        }
        w = next;
    };
    univers u;
    u.AddSystem(systeme(0, 0, 1, 0, 1e20f, 1));
    const std::vector<PreviewPath::Point> path =
        PreviewPath::Compute(u, systeme(10, 0, 0, 2, 0, 1), ViewOrigin(0), drift, 5.0f, 3);
    EXPECT_EQ(steps, (std::vector<float>{5.0f, 5.0f, 5.0f}));
    ASSERT_EQ(path.size(), 4u);
    // Relative to body 0, moving 1 m/s along x: x falls 5 m a step, y grows 10.
    EXPECT_EQ(path[3].x, 10.0 - 15.0);
    EXPECT_EQ(path[3].y, 30.0);
}

TEST(PreviewPath, TakesOneToTwoThousandStepsAndStopsWhereNumbersRunOut)
{
    const univers u = Starting();
    EXPECT_EQ(PreviewPath::Compute(u, kLaunched, ViewOrigin(0), nullptr, 150, 0).size(), 2u);
    EXPECT_EQ(PreviewPath::Compute(u, kLaunched, ViewOrigin(0), nullptr, 150, 5000).size(),
              static_cast<std::size_t>(PreviewPath::kMaxSteps) + 1);

    // A step so large that the bodies leave the range of floats ends the
    // course after the start.
    const float huge = std::numeric_limits<float>::max();
    EXPECT_EQ(PreviewPath::Compute(u, kLaunched, ViewOrigin(0), nullptr, huge, 10).size(), 1u);
    // No origin, no course.
    EXPECT_TRUE(PreviewPath::Compute(u, kLaunched, ViewOrigin(9), nullptr, 150, 10).empty());
}

// Waits (for the worker's thread) until done() holds or 20 s have passed.
template <class Done> bool WaitFor(const Done& done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(PreviewWorker, WorksOutTheSameCourseOnItsThread)
{
    const univers u = Starting();
    PreviewWorker worker;
    EXPECT_TRUE(worker.Done()) << "nothing to do yet";

    // A first course, replaced at once by a second one: only the second's
    // points are kept.
    worker.Start(u, systeme(-3e7f, 0, 0, 100, 1, 1), ViewOrigin(0), nullptr, 150.0f, 2000);
    worker.Start(u, kLaunched, ViewOrigin(2), nullptr, 150.0f, 300);
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    std::vector<PreviewPath::Point> points;
    worker.Points(points);
    ExpectSame(points, PreviewPath::Compute(u, kLaunched, ViewOrigin(2), nullptr, 150.0f, 300));
    EXPECT_EQ(worker.Count(), 301u);

    // Stop drops the course.
    worker.Start(u, kLaunched, ViewOrigin(0), nullptr, 150.0f, 2000);
    worker.Stop();
    EXPECT_TRUE(worker.Done());
    worker.Points(points);
    EXPECT_TRUE(points.empty());
}

// The course grows while it is being worked out: a slow stepper lets the
// caller see part of it.
TEST(PreviewWorker, PointsAppearBeforeTheCourseIsComplete)
{
    const PreviewPath::Stepper slow = [](univers& w, float dt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        w.UpdateTime(dt);
    };
    PreviewWorker worker;
    worker.Start(Starting(), kLaunched, ViewOrigin(0), slow, 150.0f, 2000);
    ASSERT_TRUE(WaitFor([&] { return worker.Count() >= 3; }));
    EXPECT_FALSE(worker.Done());
    // Destroying the worker midway stops it after its current step.
}
} // namespace

// A large universe is stepped by its heaviest bodies, the origin's always
// among them and renumbered; a small one whole.
TEST(PreviewPath, ALargeUniverseIsCutToItsHeaviestBodies)
{
    univers u;
    for (int i = 0; i < 10; ++i)
        u.AddSystem(systeme(static_cast<float>(i), 0, 0, 0, static_cast<float>(i % 5), 1));
    u.SetAbsoluteTime(42.0f);
    const struct
    {
        const char* what;
        ViewOrigin origin;
        std::vector<float> xs; // the bodies kept, by position
        int originAfter;
    } cases[] = {
        // Masses 4 (at 4 and 9), 3 (at 3 and 8): the four heaviest.
        {"origin among them", ViewOrigin(8), {3, 4, 8, 9}, 2},
        {"origin light: in for the lightest kept", ViewOrigin(5), {3, 4, 5, 9}, 2},
        {"centre of mass: body 0 kept for its fallback", ViewOrigin(7, true), {0, 3, 4, 9}, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ViewOrigin origin = c.origin;
        const univers cut = PreviewPath::Heaviest(u, origin, 4);
        std::vector<float> xs;
        for (int i = 0; i < cut.GetSystemNumber(); ++i)
            xs.push_back(cut.GetSystem(i).GetX());
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(origin.body, c.originAfter);
        EXPECT_EQ(origin.centreOfMass, c.origin.centreOfMass);
        EXPECT_EQ(cut.GetAbsoluteTime(), 42.0f);
    }
    ViewOrigin origin(3);
    EXPECT_EQ(PreviewPath::Heaviest(u, origin, 10).GetSystemNumber(), 10);
    EXPECT_EQ(origin.body, 3);
}
