// The view's origin as a body or as the centre of mass, and what follows it:
// the mapping, the hit test, the read-out and Fit All. No display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bodyHitTest.h"
#include "bodyReadout.h"
#include "fitZoom.h"
#include "planeMapping.h"
#include "support/modelSupport.h"
#include "viewOrigin.h"

namespace
{
using testsupport::UniverseOf;

// Two stars of 3 and 1 units on a line through the centre of mass at
// (1e7, 0) m, which moves at (0, 100) m/s, and a test particle.
univers Binary()
{
    return UniverseOf({systeme(0.0f, 0.0f, 0.0f, 50.0f, 3e24f, 1e6f),
                       systeme(4e7f, 0.0f, 0.0f, 250.0f, 1e24f, 1e6f),
                       systeme(1e7f, 3e7f, 30.0f, 140.0f, 0.0f, 10.0f)});
}

TEST(ViewOrigin, IsABodyOrTheCentreOfMassWhichFallsBackOnBodyZero)
{
    struct Case
    {
        const char* what;
        univers u;
        ViewOrigin origin;
        bool found;
        ViewOrigin::State s;
        bool onCentre;
    };
    const univers massless = UniverseOf({systeme(5, 6, 7, 8, 0, 1), systeme(1e9f, 0, 0, 0, 0, 1)});
    const Case cases[] = {
        {"body 1", Binary(), ViewOrigin(1), true, {4e7, 0, 0, 250, double(1e24f)}, false},
        {"centre of mass",
         Binary(),
         ViewOrigin(2, true),
         true,
         {1e7, 0, 0, 100, double(3e24f) + double(1e24f)},
         true},
        {"no mass: body 0", massless, ViewOrigin(1, true), true, {5, 6, 7, 8, 0}, false},
        {"body outside the table", Binary(), ViewOrigin(3), false, {}, false},
        {"empty, centre of mass", univers(), ViewOrigin(0, true), false, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ViewOrigin::State s;
        s.x = -1.0;
        ASSERT_EQ(c.origin.Locate(c.u, s), c.found);
        EXPECT_EQ(c.origin.OnCentreOfMass(c.u), c.onCentre);
        if (!c.found)
        {
            EXPECT_EQ(s.x, -1.0) << "untouched";
            continue;
        }
        EXPECT_DOUBLE_EQ(s.x, c.s.x);
        EXPECT_DOUBLE_EQ(s.y, c.s.y);
        EXPECT_DOUBLE_EQ(s.vx, c.s.vx);
        EXPECT_DOUBLE_EQ(s.vy, c.s.vy);
        EXPECT_DOUBLE_EQ(s.mass, c.s.mass);
    }
}

// Around the centre of mass, (1e7, 0) m sits on the centre pixel and the
// stars 20 and 60 px to either side at 2e-6 px/m; the hit test and the
// mapping back agree.
TEST(ViewOrigin, CentreOfMassIsDrawnAtTheCentreAndMapsBack)
{
    const univers u = Binary();
    const PlaneMapping m(600, 450, 2e-6f);
    PlaneMapping::Origin o;
    ASSERT_TRUE(m.OriginOf(u, ViewOrigin(0, true), o));
    double x = 0, y = 0;
    ASSERT_TRUE(m.PixelOf(o, u.GetSystem(0), x, y));
    EXPECT_EQ(x, 280.0);
    EXPECT_EQ(y, 225.0);
    ASSERT_TRUE(m.PixelOf(o, u.GetSystem(1), x, y));
    EXPECT_EQ(x, 360.0);
    EXPECT_EQ(BodyHitTest::BodyAt(m, u, ViewOrigin(0, true), 361, 226), 1);
    EXPECT_EQ(BodyHitTest::BodyAt(m, u, ViewOrigin(0, true), 300, 225), -1)
        << "nothing at the centre of mass itself";

    double wx = 0, wy = 0;
    ASSERT_TRUE(m.WorldOf(o, 300, 175, wx, wy));
    // The centre of mass itself, and 50 px up from the centre's row.
    EXPECT_DOUBLE_EQ(wx, 1e7);
    EXPECT_DOUBLE_EQ(wy, 50.0 / static_cast<double>(2e-6f));
}

TEST(ViewOrigin, WorldOfRefusesWhatFloatsCannotHold)
{
    for (float zoom : {0.0f, 1e-45f, std::nanf("")})
    {
        const PlaneMapping m(600, 450, zoom);
        PlaneMapping::Origin o; // at pixel (0, 0)
        double x = 7, y = 7;
        EXPECT_FALSE(m.WorldOf(o, 400, 100, x, y)) << zoom;
        EXPECT_EQ(x, 7);
    }
}

TEST(ViewOrigin, ReadoutIsRelativeToTheCentreOfMass)
{
    // Body 2 is 3e7 m above the centre of mass and moves at (30, 40) m/s
    // relative to it.
    EXPECT_EQ(BodyReadout(Binary(), 2, ViewOrigin(0, true)).utf8_string(),
              "Object 2\nMass = 0.000000e+00 kg\nRadius = 1.000000e+01 m\nDistance = "
              "3.000000e+07 m\nSpeed = 5.000000e+01 m/s");
}

TEST(ViewOrigin, FitAllWorksAboutTheCentreOfMass)
{
    // About body 0 the far star needs 4e7 m on the right: 2e-6 px/m would
    // put it at 380 px, inside, and 4e-6 at 460, inside too, 8e-6 at 620,
    // outside. About the centre of mass it is 3e7 m away: 8e-6 px/m, 540 px.
    const univers u = UniverseOf({systeme(0, 0, 0, 0, 3e24f, 1), systeme(4e7f, 0, 0, 0, 1e24f, 1)});
    float zoom = 0;
    ASSERT_TRUE(FitZoom::Find(u, ViewOrigin(0), 600, 450, zoom));
    EXPECT_EQ(zoom, 4e-6f);
    ASSERT_TRUE(FitZoom::Find(u, ViewOrigin(0, true), 600, 450, zoom));
    EXPECT_EQ(zoom, 8e-6f);
    // One body: it sits on its own centre of mass, any zoom would do.
    zoom = 1;
    EXPECT_FALSE(FitZoom::Find(UniverseOf({systeme(5, 5, 0, 0, 1, 1)}), ViewOrigin(0, true), 600,
                               450, zoom));
    EXPECT_EQ(zoom, 1);
}
} // namespace
