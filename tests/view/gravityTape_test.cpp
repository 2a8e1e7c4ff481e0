// The gravity arrows' scale and the measuring tape's ends, on their own
// numbers: no display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gravityArrows.h"
#include "gravityPull.h"
#include "integrator.h"
#include "measuringTape.h"
#include "planeMapping.h"
#include "quantityUnits.h"
#include "support/modelSupport.h"

using testsupport::UniverseOf;

namespace
{
constexpr int kW = 600, kH = 450;
constexpr float kZoom = 2e-6f; // px/m: 500 km a pixel

systeme Body(float x, float y, float mass, float vx = 0.0f, float vy = 0.0f)
{
    return systeme(x, y, vx, vy, mass, 1e6f);
}

double LengthOf(const GravityArrows::Arrow& a)
{
    return std::hypot(a.s.x1 - a.s.x0, a.s.y1 - a.s.y0);
}

// ---------------------------------------------------------------------------
// Gravity arrows

// The largest force is a quarter of the smaller side; each tenth of it loses
// a sixth of that; forces too small or not there have no length.
TEST(GravityArrows, LengthIsLogarithmicUpToAQuarterOfTheView)
{
    const PlaneMapping m(kW, kH, kZoom);
    const double longest = GravityArrows::LongestPx(m);
    EXPECT_DOUBLE_EQ(longest, kH / 4.0);
    EXPECT_DOUBLE_EQ(GravityArrows::LongestPx(PlaneMapping(300, 800, kZoom)), 75.0);
    const double F = 3.2e20;
    const struct
    {
        double force, length;
    } cases[] = {
        {F, longest},
        {F / 10, longest * (1 - 1 / GravityArrows::kDecades)},
        {F / 1e3, longest * 0.5},
        {F * 1e-6, 0.0},
        {F * 1e-9, 0.0},
        {0.0, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GravityArrows::LengthOf(c.force, F, longest), c.length, 1e-9) << c.force;
}

// A heavy body among light ones: every arrow points at what pulls it
// hardest, the largest force's arrow is the longest at a quarter of the
// view, and a larger force always has the longer arrow.
TEST(GravityArrows, PointAlongThePullLongestForTheLargest)
{
    const univers u = UniverseOf({Body(0, 0, 6e24f), Body(6e7f, 0, 7e22f), Body(0, -4e7f, 1e20f),
                                  Body(-1e8f, 0, 3e21f), Body(0, 1e8f, 0.0f)});
    const PlaneMapping m(kW, kH, kZoom);
    std::vector<GravityArrows::Arrow> arrows;
    ASSERT_TRUE(
        GravityArrows::ArrowsOf(m, u, ViewOrigin(0, false), GravityArrows::PullsOf(u), arrows));
    // The massless body feels no force: no arrow.
    ASSERT_EQ(arrows.size(), 4u);
    double longest = 0.0;
    for (std::size_t i = 0; i < arrows.size(); ++i)
    {
        const GravityArrows::Arrow& a = arrows[i];
        EXPECT_EQ(a.body, static_cast<int>(i));
        longest = std::max(longest, LengthOf(a));
    }
    EXPECT_DOUBLE_EQ(longest, GravityArrows::LongestPx(m));
    // Bodies 1 to 3 are pulled toward the heavy body at the centre pixel.
    for (int i = 1; i <= 3; ++i)
    {
        const GravityArrows::Arrow& a = arrows[i];
        const double toX = 300 - a.s.x0, toY = 225 - a.s.y0;
        const double along = ((a.s.x1 - a.s.x0) * toX + (a.s.y1 - a.s.y0) * toY) /
                             (LengthOf(a) * std::hypot(toX, toY));
        EXPECT_GT(along, 0.99) << i;
    }
    // Order by force is order by length.
    const auto force = [&u](int body) { return GravityPull::On(u, body).Force(); };
    for (const auto& a : arrows)
    {
        for (const auto& b : arrows)
        {
            if (force(a.body) < force(b.body))
            {
                EXPECT_LT(LengthOf(a), LengthOf(b)) << a.body << " " << b.body;
            }
        }
    }
}

TEST(GravityArrows, NoneBeyondTheBodyLimitOrWithoutAnOrigin)
{
    const PlaneMapping m(kW, kH, kZoom);
    std::vector<GravityArrows::Arrow> arrows{GravityArrows::Arrow{}};
    const univers many = testsupport::RandomCloud(GravityArrows::kMaxBodies + 1, 3);
    EXPECT_FALSE(GravityArrows::ArrowsOf(m, many, ViewOrigin(0, false),
                                         GravityArrows::PullsOf(many), arrows));
    EXPECT_TRUE(arrows.empty());
    const univers pair = UniverseOf({Body(0, 0, 6e24f), Body(6e7f, 0, 7e22f)});
    EXPECT_FALSE(GravityArrows::ArrowsOf(m, pair, ViewOrigin(5, false),
                                         GravityArrows::PullsOf(pair), arrows));
    EXPECT_TRUE(GravityArrows::ArrowsOf(m, pair, ViewOrigin(1, false), GravityArrows::PullsOf(pair),
                                        arrows));
    EXPECT_EQ(arrows.size(), 2u);
}

// ---------------------------------------------------------------------------
// Measuring tape

// Placed a quarter in from each side, the ends are 300 px apart: 1.5e8 m
// at 500 km a pixel, shown in the chosen units.
TEST(MeasuringTape, ShowsTheDistanceBetweenItsEndsInTheChosenUnits)
{
    const univers u = UniverseOf({Body(1e9f, 2e9f, 6e24f)});
    const ViewOrigin origin(0, false);
    const PlaneMapping m(kW, kH, kZoom);
    MeasuringTape tape;
    tape.Place(m, u, origin);
    EXPECT_TRUE(tape.placed);
    EXPECT_NEAR(tape.Length(u, origin), 300 / static_cast<double>(kZoom), 1.0);
    EXPECT_EQ(tape.LengthText(u, origin, units::Style::Scientific), "1.500000e+08 m");
    EXPECT_EQ(
        tape.LengthText(u, origin, units::Style::EverydaySi),
        units::Format(tape.Length(u, origin), units::Dimension::Length, units::Style::EverydaySi));
    PlaneMapping::Segment s;
    ASSERT_TRUE(tape.PixelsOf(m, u, origin, s));
    EXPECT_NEAR(s.x0, 150, 1e-6);
    EXPECT_NEAR(s.x1, 450, 1e-6);
    EXPECT_NEAR(s.y0, 225, 1e-6);
    // Moved 40 px up, end 1 makes a 3-4-5 triangle's worth less.
    ASSERT_TRUE(tape.MoveTo(1, m, u, origin, 390, 145));
    EXPECT_NEAR(tape.Length(u, origin), 100 / static_cast<double>(kZoom) * std::hypot(2.4, 0.8),
                1.0);
}

// The handles are taken within their reach, end 1 over end 0, and only
// while the tape is shown.
TEST(MeasuringTape, HandlesAreTakenNearTheEnds)
{
    const univers u = UniverseOf({Body(0, 0, 6e24f)});
    const ViewOrigin origin(0, false);
    const PlaneMapping m(kW, kH, kZoom);
    MeasuringTape tape;
    tape.Place(m, u, origin);
    EXPECT_EQ(tape.HandleAt(m, u, origin, 150, 225), -1) << "hidden";
    tape.shown = true;
    const struct
    {
        int px, py, end;
    } cases[] = {{150, 225, 0},  {154, 229, 0},  {450, 225, 1}, {444, 225, 1},
                 {300, 225, -1}, {157, 229, -1}, {443, 225, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(tape.HandleAt(m, u, origin, c.px, c.py), c.end) << c.px << ", " << c.py;
    ASSERT_TRUE(tape.MoveTo(0, m, u, origin, 450, 225));
    EXPECT_EQ(tape.HandleAt(m, u, origin, 450, 225), 1) << "the one drawn on top";
}

// An end let go on a body sticks to it: a step that moves the body moves
// the end and the distance with it; the other end stays where it was put.
// An end let go on empty space sticks to nothing.
TEST(MeasuringTape, AnEndDroppedOnABodyFollowsIt)
{
    univers u = UniverseOf({Body(0, 0, 6e24f), Body(2.5e7f, 0, 7e22f, 0, 4000.0f)});
    const ViewOrigin origin(0, false);
    const PlaneMapping m(kW, kH, kZoom);
    MeasuringTape tape;
    tape.Place(m, u, origin);
    tape.Drop(1, m, u, origin, 352, 223); // within the reach of body 1 at (350, 225)
    EXPECT_EQ(tape.ends[1].body, 1);
    tape.Drop(0, m, u, origin, 100, 100);
    EXPECT_EQ(tape.ends[0].body, -1);
    PlaneMapping::Segment before;
    ASSERT_TRUE(tape.PixelsOf(m, u, origin, before));
    EXPECT_EQ(before.x1, 350);
    EXPECT_EQ(before.y1, 225);

    Integrator step;
    for (int k = 0; k < 100; ++k)
        step.Step(u, 150.0f);
    const systeme moon = u.GetSystem(1), earth = u.GetSystem(0);
    PlaneMapping::Segment after;
    ASSERT_TRUE(tape.PixelsOf(m, u, origin, after));
    EXPECT_GT(std::hypot(after.x1 - before.x1, after.y1 - before.y1), 20.0) << "moved on screen";
    double X, Y;
    PlaneMapping::Origin o;
    ASSERT_TRUE(m.OriginOf(u, origin, o));
    ASSERT_TRUE(m.PixelOf(o, moon, X, Y));
    EXPECT_EQ(after.x1, X);
    EXPECT_EQ(after.y1, Y);
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.y0, before.y0);
    double x0, y0;
    ASSERT_TRUE(tape.Where(u, origin, 0, x0, y0));
    const double dx = static_cast<double>(moon.GetX()) - earth.GetX() - x0;
    const double dy = static_cast<double>(moon.GetY()) - earth.GetY() - y0;
    EXPECT_DOUBLE_EQ(tape.Length(u, origin), std::hypot(dx, dy));

    // The body removed, the end stays where it was last followed.
    tape.Follow(u, origin);
    u.RemoveSystem(1);
    tape.Follow(u, origin);
    EXPECT_EQ(tape.ends[1].body, -1);
    PlaneMapping::Segment gone;
    ASSERT_TRUE(tape.PixelsOf(m, u, origin, gone));
    EXPECT_NEAR(gone.x1, after.x1, 1.0);
    EXPECT_NEAR(gone.y1, after.y1, 1.0);
}
// Merges renumber the bodies: a stuck end keeps to its body, or to the body
// it went into; a free end stays free.
TEST(MeasuringTape, AStuckEndFollowsItsBodyThroughMerges)
{
    MergeReport report;
    report.merges = {{0, 1}};
    report.indexAfter = {0, 0, 1, 2}; // body 1 went into 0; 2 and 3 move down
    const struct
    {
        int before, after;
    } cases[] = {{3, 2}, {1, 0}, {0, 0}, {-1, -1}};
    for (const auto& c : cases)
    {
        MeasuringTape tape;
        tape.ends[1].body = c.before;
        tape.Renumber(report);
        EXPECT_EQ(tape.ends[1].body, c.after) << c.before;
        EXPECT_EQ(tape.ends[0].body, -1);
    }
}
} // namespace
