// Launching a body by dragging: the arrow's scale, the launch values and the
// values as the Add dialog reads them back. No display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "constants.h"
#include "launchDrag.h"
#include "startingUniverse.h"
#include "support/localeSupport.h"

namespace
{
constexpr double kG = pelastrum::kGravitationalConstant;
constexpr double kEarth = 5.98e24; // kg, body 0 of the starting universe

// The launch from press (px, py) with the arrow (dx, dy) px in a 600 x 450
// area around body `origin` of u at zoom.
bool LaunchIn(const univers& u, int origin, float zoom, int px, int py, int dx, int dy,
              LaunchDrag::Launch& l, float dt = 150.0f)
{
    const PlaneMapping m(600, 450, zoom);
    PlaneMapping::Origin o;
    ViewOrigin::State s;
    if (!ViewOrigin(origin).Locate(u, s) || !m.OriginOf(u, ViewOrigin(origin), o))
        return false;
    return LaunchDrag::Compute(m, o, s, dt, px, py, px + dx, py + dy, l);
}

univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

// Whatever the zoom, a press 100 px from the origin needs an arrow of 100 px
// for a circular orbit, and other distances need arrows of a length the
// screen holds.
TEST(LaunchDrag, ACircularOrbitIsADragOfScreenSizeAtEveryZoom)
{
    for (int k = -20; k <= 20; k += 5)
    {
        const float zoom = std::ldexp(2e-6f, k);
        SCOPED_TRACE(zoom);
        const double perPixel = LaunchDrag::SpeedPerPixel(zoom, kEarth, 150.0f);
        const double r = 100.0 / static_cast<double>(zoom);
        EXPECT_NEAR(100.0 * perPixel / std::sqrt(kG * kEarth / r), 1.0, 1e-12);

        // The circle's radius from a press at d px: 100^1.5 / sqrt(d).
        for (int d : {25, 100, 250})
        {
            LaunchDrag::Launch l;
            ASSERT_TRUE(LaunchIn(Starting(), 0, zoom, 300 + d, 225, 0, 0, l));
            EXPECT_NEAR(l.circlePx, 1000.0 / std::sqrt(d), 1e-6) << d << " px";
        }
    }
}

// The start-up view, 1 px = 500 km: a press 100 px right of the centre is
// 5e7 m out, and a 100 px upward arrow gives the circular speed there.
TEST(LaunchDrag, PositionFromThePressVelocityFromTheArrow)
{
    const float zoom = 2e-6f;
    const double scale = 1.0 / static_cast<double>(zoom); // m per px
    const double circular = std::sqrt(kG * kEarth / (100.0 * scale));
    struct Case
    {
        const char* what;
        int origin;
        int px, py, dx, dy;
        double x, y, vx, vy;
    };
    const Case cases[] = {
        {"right of the centre, up", 0, 400, 225, 0, -100, 100 * scale, 0, 0, circular},
        {"above, to the left", 0, 300, 125, -100, 0, 0, 100 * scale, -circular, 0},
        {"diagonal", 0, 400, 225, 30, -40, 100 * scale, 0, 0.3 * circular, 0.4 * circular},
        // Zero length: the origin's own velocity. Body 1, at (4.22e7, 0) m
        // and moving at (0, 3100) m/s, is on the centre pixel.
        {"zero length, around body 1", 1, 300, 225, 0, 0, 4.22e7, 0, 0, 3100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LaunchDrag::Launch l;
        ASSERT_TRUE(LaunchIn(Starting(), c.origin, zoom, c.px, c.py, c.dx, c.dy, l));
        EXPECT_EQ(l.x, static_cast<float>(c.x));
        EXPECT_EQ(l.y, static_cast<float>(c.y));
        EXPECT_NEAR(l.vx, c.vx, 1e-3 * circular);
        EXPECT_NEAR(l.vy, c.vy, 1e-3 * circular);
    }
}

TEST(LaunchDrag, NoLaunchWhereNumbersRunOut)
{
    LaunchDrag::Launch l;
    l.x = 42.0f;
    // Zoomed out until the zoom is 0, or in until it is infinite; an origin
    // whose pixel is far beyond the range of floats.
    EXPECT_FALSE(LaunchIn(Starting(), 0, 0.0f, 400, 225, 0, -100, l));
    EXPECT_FALSE(
        LaunchIn(Starting(), 0, std::numeric_limits<float>::infinity(), 400, 225, 0, -100, l));
    EXPECT_FALSE(LaunchIn(Starting(), 0, 1e-44f, 400, 225, 0, -100, l)) << "x beyond floats";
    EXPECT_EQ(l.x, 42.0f) << "untouched";
}

// An origin without mass has no circular orbit: the arrow is the way covered
// in 100 steps, and no circle is drawn.
TEST(LaunchDrag, WithoutMassTheArrowIsAHundredStepsOfTravel)
{
    univers u;
    u.AddSystem(systeme(0, 0, 0, 0, 0.0f, 1));
    LaunchDrag::Launch l;
    ASSERT_TRUE(LaunchIn(u, 0, 2e-6f, 400, 225, 0, -100, l, 50.0f));
    const double arrow = 100.0 / static_cast<double>(2e-6f); // m
    EXPECT_FLOAT_EQ(l.vy, static_cast<float>(arrow / (100 * 50.0)));
    EXPECT_EQ(l.circlePx, 0.0);
    // Pressed on the origin itself: no circle either.
    ASSERT_TRUE(LaunchIn(Starting(), 0, 2e-6f, 300, 225, 10, 0, l));
    EXPECT_EQ(l.circlePx, 0.0);
}

TEST(LaunchDrag, ValuesAreThoseTheDialogReadsBack)
{
    struct Case
    {
        float shown, read;
    };
    const Case cases[] = {
        {1.23456789e7f, 1.234568e7f},
        {-2823.9876f, -2.823988e3f},
        {0.0f, 0.0f},
        {5.98e24f, 5.98e24f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaunchDrag::AsTyped(c.shown), c.read) << c.shown;

    LaunchDrag::Launch l;
    l.x = 1.23456789e7f;
    l.y = -1.0f;
    l.vx = 2823.9876f;
    l.vy = 0.5f;
    const systeme b = LaunchDrag::BodyOf(l, 3.33333333e3f, 20.0f);
    EXPECT_EQ(b.GetX(), 1.234568e7f);
    EXPECT_EQ(b.GetVx(), 2.823988e3f);
    EXPECT_EQ(b.GetOVx(), 2.823988e3f) << "old velocity as Add makes it";
    EXPECT_EQ(b.GetMass(), 3.333333e3f);
    EXPECT_EQ(b.GetRadius(), 20.0f);
    EXPECT_EQ(b.GetRed() + b.GetGreen() + b.GetBlue(), 0) << "black, as Add makes it";
}

class LaunchDragGerman : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(locale.Start()); }
    void TearDown() override { locale.Stop(); }
    testsupport::GermanLocale locale;
};

TEST_F(LaunchDragGerman, ReadsBackWithTheLocalesSeparator)
{
    EXPECT_EQ(LaunchDrag::AsTyped(1.23456789e7f), 1.234568e7f);
}
} // namespace
