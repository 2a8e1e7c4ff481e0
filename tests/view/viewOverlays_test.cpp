// The plane view's pan, scale bar and velocity arrows, on their own numbers:
// no display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "constants.h"
#include "planeMapping.h"
#include "scaleBar.h"
#include "support/modelSupport.h"
#include "velocityArrows.h"
#include "viewPan.h"

using testsupport::UniverseOf;

namespace
{
struct PixelXY
{
    int x, y;
};

constexpr double kG = pelastrum::kGravitationalConstant;

// ---------------------------------------------------------------------------
// Pan

// A drag moves what is drawn by its pixels: the centre's point goes the
// other way, y upward in the world.
TEST(ViewPan, ADragMovesTheCentresPointAgainstIt)
{
    const ViewPan moved = ViewPan().MovedBy(60, 40, 2e-6f);
    EXPECT_DOUBLE_EQ(moved.x, -60.0 / static_cast<double>(2e-6f));
    EXPECT_DOUBLE_EQ(moved.y, 40.0 / static_cast<double>(2e-6f));
    EXPECT_TRUE(moved.IsPanned());
    EXPECT_FALSE(ViewPan().IsPanned());
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()})
    {
        const ViewPan kept = moved.MovedBy(10, 10, bad);
        EXPECT_EQ(kept.x, moved.x) << bad;
        EXPECT_EQ(kept.y, moved.y) << bad;
    }
}

// Zooming about a pixel keeps the world point under it; about the centre
// pixel the pan stays exactly.
TEST(ViewPan, ZoomingAboutAPixelKeepsItsWorldPoint)
{
    const univers u = UniverseOf({systeme(1.5e11f, -2e10f, 0, 0, 1e24f, 1e6f)});
    const struct
    {
        int px, py;
        float zoom, newZoom;
    } cases[] = {{450, 100, 2e-6f, 4e-6f}, {10, 440, 2e-6f, 1e-6f}, {599, 0, 3e-3f, 6e-3f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
        const ViewPan before = ViewPan().MovedBy(-35, 12, c.zoom);
        const ViewPan after = before.ZoomedAbout(c.px, c.py, 300, 225, c.zoom, c.newZoom);
        double x0, y0, x1, y1;
        PlaneMapping::Origin o;
        const PlaneMapping m0(600, 450, c.zoom, before.x, before.y);
        ASSERT_TRUE(m0.OriginOf(u, 0, o));
        ASSERT_TRUE(m0.WorldOf(o, c.px, c.py, x0, y0));
        const PlaneMapping m1(600, 450, c.newZoom, after.x, after.y);
        ASSERT_TRUE(m1.OriginOf(u, 0, o));
        ASSERT_TRUE(m1.WorldOf(o, c.px, c.py, x1, y1));
        EXPECT_NEAR(x1, x0, 1e-6 / c.zoom);
        EXPECT_NEAR(y1, y0, 1e-6 / c.zoom);
        const ViewPan centred = before.ZoomedAbout(300, 225, 300, 225, c.zoom, c.newZoom);
        EXPECT_EQ(centred.x, before.x);
        EXPECT_EQ(centred.y, before.y);
    }
}

// A point put on a pixel by the pan is drawn there, whichever side of the
// centre, also far from the world's zero and at a deep zoom.
TEST(ViewPan, PuttingAPointOnAPixel)
{
    const float far = 1.5e11f;
    const systeme b(far + 3.0e6f, far - 1.0e6f, 0, 0, 1e20f, 1e3f);
    const univers u = UniverseOf({systeme(far, far, 0, 0, 1e24f, 1e6f), b});
    for (const float zoom : {2e-6f, 3.3e-5f, 1e-2f})
    {
        for (const PixelXY& at :
             {PixelXY{300, 225}, PixelXY{12, 440}, PixelXY{599, 0}, PixelXY{301, 224}})
        {
            SCOPED_TRACE(std::to_string(zoom) + " at " + std::to_string(at.x) + ", " +
                         std::to_string(at.y));
            const ViewPan pan =
                ViewPan().Putting(static_cast<double>(b.GetX()) - far,
                                  static_cast<double>(b.GetY()) - far, at.x, at.y, 300, 225, zoom);
            const PlaneMapping m(600, 450, zoom, pan.x, pan.y);
            PlaneMapping::Origin o;
            ASSERT_TRUE(m.OriginOf(u, 0, o));
            double X = 0, Y = 0;
            ASSERT_TRUE(m.PixelOf(o, b, X, Y));
            EXPECT_EQ(X, at.x);
            EXPECT_EQ(Y, at.y);
        }
    }
}

// ---------------------------------------------------------------------------
// Scale bar

TEST(ScaleBar, ARoundLengthThatFitsInItsUnit)
{
    const double au = ScaleBar::kAu;
    const struct
    {
        float zoom; // px/m
        const char* label;
        double metres;
    } cases[] = {
        {2e-6f, "50 Mm", 5e7}, // the opening zoom: 1 px = 500 km
        {4e-6f, "20 Mm", 2e7},
        {2e-5f, "5 Mm", 5e6},
        {1e-3f, "100 km", 1e5},
        {1e-2f, "10 km", 1e4},
        {1.0f, "100 m", 100.0},
        {100.0f, "1 m", 1.0},
        {1e4f, "0.01 m", 0.01},
        {1e-9f, "0.5 AU", 0.5 * au},
        {1e-10f, "5 AU", 5 * au},
        {1e-12f, "500 AU", 500 * au},
        {8e-9f, "0.1 AU", 0.1 * au}, // 15 Gm fit: a tenth of an AU is
                                     // the first in AU
        {8.1e-9f, "10000 Mm", 1e10}, // just short of a tenth of an AU: still metric
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ScaleBar bar;
        ASSERT_TRUE(ScaleBar::Choose(c.zoom, bar));
        EXPECT_EQ(bar.label, c.label);
        EXPECT_NEAR(bar.metres, c.metres, 1e-9 * c.metres);
        EXPECT_DOUBLE_EQ(bar.px, bar.metres * static_cast<double>(c.zoom));
        EXPECT_LE(bar.px, ScaleBar::kMaxPx);
        EXPECT_GT(bar.px, 0.4 * ScaleBar::kMaxPx) << "the next round length would not fit";
    }
    ScaleBar bar;
    for (const float bad : {0.0f, -2e-6f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), 1e-30f, 1e30f})
        EXPECT_FALSE(ScaleBar::Choose(bad, bar)) << bad;
}

// ---------------------------------------------------------------------------
// Velocity arrows

univers EarthAndMoon()
{
    // The moon 100 px right of the earth at the opening zoom, moving up at
    // the circular speed there, relative to the earth which drifts.
    const double r = 100.0 / static_cast<double>(2e-6f);
    const float v = static_cast<float>(std::sqrt(kG * 5.98e24 / r));
    return UniverseOf({systeme(0, 0, 500, 0, 5.98e24f, 6.4e6f),
                       systeme(static_cast<float>(r), 0, 500, v, 7e22f, 1.7e6f)});
}

// At the launch drag's scale a circular orbit 100 px out is an arrow of 100
// px; the origin's own velocity is taken away; the head is found within its
// reach, the topmost first, and dragging it gives back the velocity drawn.
TEST(VelocityArrows, AtTheLaunchScaleRelativeToTheOrigin)
{
    const univers u = EarthAndMoon();
    const PlaneMapping m(600, 450, 2e-6f);
    const double scale = VelocityArrows::PixelsPerSpeed(2e-6f, 5.98e24, 150.0f);
    PlaneMapping::Origin o;
    ViewOrigin::State state;
    ASSERT_TRUE(ViewOrigin(0).Locate(u, state));
    ASSERT_TRUE(m.OriginOf(u, 0, o));
    PlaneMapping::Segment s;
    ASSERT_TRUE(VelocityArrows::ArrowOf(m, o, state, u.GetSystem(1), scale, s));
    EXPECT_EQ(s.x0, 400.0);
    EXPECT_EQ(s.y0, 225.0);
    EXPECT_NEAR(s.x1, 400.0, 1e-9);
    EXPECT_NEAR(s.y1, 125.0, 1e-3);
    ASSERT_TRUE(VelocityArrows::ArrowOf(m, o, state, u.GetSystem(0), scale, s));
    EXPECT_EQ(s.x1, s.x0) << "the origin has no arrow of its own";

    EXPECT_EQ(VelocityArrows::HeadAt(m, u, 0, scale, 400, 125), 1);
    EXPECT_EQ(VelocityArrows::HeadAt(m, u, 0, scale, 404, 121), 1) << "5.7 px away";
    EXPECT_EQ(VelocityArrows::HeadAt(m, u, 0, scale, 405, 121), -1) << "6.4 px away";
    EXPECT_EQ(VelocityArrows::HeadAt(m, u, 0, scale, 300, 225), -1) << "no head on the origin";
    EXPECT_EQ(VelocityArrows::HeadAt(m, u, 0, 0.0, 400, 125), -1) << "no scale, no arrows";

    double vx = 0, vy = 0;
    ASSERT_TRUE(VelocityArrows::VelocityTo(m, u, 0, scale, 1, 460, 225, vx, vy));
    EXPECT_NEAR(vx, 500.0 + 60.0 / scale, 1e-9);
    EXPECT_NEAR(vy, 0.0, 1e-9);
    EXPECT_FALSE(VelocityArrows::VelocityTo(m, u, 0, scale, 2, 460, 225, vx, vy));

    // Two heads in one place: the later body's arrow is drawn on top.
    const univers twins = UniverseOf({u.GetSystem(0), u.GetSystem(1), u.GetSystem(1)});
    EXPECT_EQ(VelocityArrows::HeadAt(m, twins, 0, scale, 400, 125), 2);
}
} // namespace
