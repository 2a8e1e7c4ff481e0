// The plane view's mapping from world metres to pixels, on its own numbers:
// where bodies, discs, trail dots and velocity lines land, and what is too far
// or not finite to be drawn. No display needed.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "planeMapping.h"
#include "support/planeMappingCases.h"
#include "univArray.h"
#include "univers.h"

namespace
{
using Disc = PlaneMapping::Disc;
using Origin = PlaneMapping::Origin;
using Segment = PlaneMapping::Segment;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

systeme Body(float x, float y, float radius = 20.0f, float vx = 0.0f, float vy = 0.0f)
{
    return systeme(x, y, vx, vy, 1e20f, radius);
}

univers UniverseOf(std::initializer_list<systeme> bodies)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    return u;
}

// The origin of a universe whose body 0 sits at (ox, oy) m; fails the test
// when there is none.
Origin OriginAt(const PlaneMapping& m, float ox, float oy)
{
    Origin o;
    EXPECT_TRUE(m.OriginOf(UniverseOf({Body(ox, oy)}), 0, o));
    return o;
}

// ---------------------------------------------------------------------------
// Positions and radii

// The same table the painted frames are checked against: here the pixel of
// the body and of its origin body, its disc radius and its dot box.
TEST(PlaneMapping, MapsWorldPositionsAndRadiiToPixels)
{
    for (const testsupport::MappingCase& c : testsupport::kMappingCases)
    {
        SCOPED_TRACE(c.what);
        const PlaneMapping m(600, 450, c.zoom);
        const univers u = UniverseOf({Body(c.ox, c.oy), Body(c.x, c.y, c.radius)});
        Origin o;
        ASSERT_TRUE(m.OriginOf(u, 0, o));
        double X = 0, Y = 0;
        ASSERT_TRUE(m.PixelOf(o, u.GetSystem(0), X, Y));
        EXPECT_EQ(X, 300.0);
        EXPECT_EQ(Y, 225.0);
        Disc d;
        ASSERT_TRUE(m.DiscOf(o, u.GetSystem(1), d));
        EXPECT_EQ(d.x, c.px);
        EXPECT_EQ(d.y, c.py);
        EXPECT_EQ(d.r, c.r);
        int bx = 0, by = 0;
        ASSERT_TRUE(m.DotBox(o, u.GetSystem(1), bx, by));
        EXPECT_EQ(bx, c.px - 2);
        EXPECT_EQ(by, c.py - 2);
    }
}

// The centre is half the area in whole pixels (integer division), so an odd
// size leaves the extra pixel on the right and at the bottom.
TEST(PlaneMapping, CentreIsHalfTheAreaInWholePixels)
{
    const struct
    {
        int w, h, cx, cy;
    } cases[] = {{600, 450, 300, 225}, {601, 451, 300, 225}, {1, 1, 0, 0}, {2, 3, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const PlaneMapping m(c.w, c.h, 2e-6f);
        EXPECT_EQ(m.Width(), c.w);
        EXPECT_EQ(m.Height(), c.h);
        const Origin o = OriginAt(m, 0, 0);
        EXPECT_EQ(o.x, c.cx);
        EXPECT_EQ(o.y, c.cy);
        EXPECT_EQ(o.ix, c.cx);
        EXPECT_EQ(o.iy, c.cy);
    }
}

TEST(PlaneMapping, OriginIndexMustNameABodyOfThatState)
{
    const PlaneMapping m(600, 450, 2e-6f);
    const univers u = UniverseOf({Body(0, 0), Body(4.22e7f, 0)});
    for (int index : {-1, 2, 1000, INT_MIN, INT_MAX})
    {
        Origin o;
        EXPECT_FALSE(m.OriginOf(u, index, o)) << index;
    }
    Origin o;
    ASSERT_TRUE(m.OriginOf(u, 1, o));
    EXPECT_EQ(o.wx, static_cast<double>(4.22e7f));
    EXPECT_EQ(o.x, 300.0);
    EXPECT_FALSE(m.OriginOf(univers(), 0, o));
}

// An origin body that is not finite draws nothing; a finite one, however far
// from the world's zero, is drawn on the centre pixel at any zoom, and so are
// the bodies near it, as far from it as they are from it: positions are
// taken relative to it in double before they are scaled.
TEST(PlaneMapping, FarOriginsAreOnTheCentrePixelAtAnyZoom)
{
    Origin o;
    for (const auto& p :
         {std::make_pair(kNaN, 0.0f), std::make_pair(kInf, 0.0f), std::make_pair(0.0f, -kInf)})
    {
        SCOPED_TRACE(std::to_string(p.first) + ", " + std::to_string(p.second));
        EXPECT_FALSE(
            PlaneMapping(600, 450, 2.0f).OriginOf(UniverseOf({Body(p.first, p.second)}), 0, o));
    }
    for (const float far : {1.5e11f, -1e12f, 1e12f, 3e38f})
    {
        // A neighbour 1000 m to the right of and 250 m below the origin body,
        // both floats that hold these offsets exactly.
        const float nx = far + 65536.0f, ny = far - 32768.0f;
        const univers u = UniverseOf({Body(far, far), Body(nx, ny)});
        const double dx = static_cast<double>(nx) - far, dy = static_cast<double>(ny) - far;
        float zoom = 2e-6f;
        for (int step = 0; step <= 24; ++step, zoom = zoom + zoom)
        {
            SCOPED_TRACE(std::to_string(far) + " m, zoom step " + std::to_string(step));
            const PlaneMapping m(600, 450, zoom);
            ASSERT_TRUE(m.OriginOf(u, 0, o));
            double X = 0, Y = 0;
            ASSERT_TRUE(m.PixelOf(o, u.GetSystem(0), X, Y));
            EXPECT_EQ(X, 300.0);
            EXPECT_EQ(Y, 225.0);
            ASSERT_TRUE(m.PixelOf(o, u.GetSystem(1), X, Y));
            EXPECT_EQ(X, 300.0 + std::trunc(static_cast<double>(static_cast<float>(dx) * zoom)));
            EXPECT_EQ(Y, 225.0 - std::trunc(static_cast<double>(static_cast<float>(dy) * zoom)));
        }
    }
}

// A pan moves the point drawn at the centre off the origin; WorldOf undoes
// PixelOf, and a preview point (m from the origin) lands where a body there
// would.
TEST(PlaneMapping, APanPutsItsPointOnTheCentrePixel)
{
    // 1 px = 8192 m: the centre's point 50 px right of and 20 px below an
    // origin 2^36 m out, all exact in float.
    const float z = 1.0f / 8192.0f, far = 68719476736.0f;
    const PlaneMapping m(600, 450, z, 409600.0, -163840.0);
    EXPECT_EQ(m.PanX(), 409600.0);
    const univers u = UniverseOf({Body(far, 0), Body(far + 409600.0f, -163840.0f)});
    Origin o;
    ASSERT_TRUE(m.OriginOf(u, 0, o));
    EXPECT_EQ(o.ox, far);
    EXPECT_EQ(o.wx, far + 409600.0);
    double X = 0, Y = 0;
    ASSERT_TRUE(m.PixelOf(o, u.GetSystem(1), X, Y));
    EXPECT_EQ(X, 300.0);
    EXPECT_EQ(Y, 225.0);
    ASSERT_TRUE(m.PixelOf(o, u.GetSystem(0), X, Y));
    EXPECT_EQ(X, 250.0); // the origin 50 px left of the centre
    EXPECT_EQ(Y, 205.0); // and 20 px above it
    double x = 1, y = 1;
    ASSERT_TRUE(m.WorldOf(o, 250.0, 205.0, x, y));
    EXPECT_EQ(x, far);
    EXPECT_EQ(y, 0.0);
    double px = 0, py = 0;
    m.PointPixel(o, 409600.0, -163840.0, px, py);
    EXPECT_NEAR(px, 300.0, 1e-9);
    EXPECT_NEAR(py, 225.0, 1e-9);
}

TEST(PlaneMapping, PositionsTruncateTowardZeroAndMayLieFarOutside)
{
    const PlaneMapping m(600, 450, 1.0f);
    const Origin o = OriginAt(m, 0, 0);
    const struct
    {
        float x, y;
        bool finite;
        double X, Y;
    } cases[] = {
        {1.9f, 1.9f, true, 301, 224},
        {-1.9f, -1.9f, true, 299, 226},
        {-0.5f, 0.5f, true, 300, 225},
        {1e30f, 0, true, 300.0 + static_cast<double>(1e30f), 225},
        {0, -3e38f, true, 300, 225.0 + static_cast<double>(3e38f)},
        {kInf, 0, false, 0, 0},
        {0, kNaN, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        double X = 0, Y = 0;
        ASSERT_EQ(m.PixelOf(o, Body(c.x, c.y), X, Y), c.finite);
        if (!c.finite)
            continue;
        EXPECT_EQ(X, c.X);
        EXPECT_EQ(Y, c.Y);
    }
}

TEST(PlaneMapping, RadiusIsTruncatedButNeverBelowThreePixels)
{
    const PlaneMapping m(600, 450, 1.0f);
    const Origin o = OriginAt(m, 0, 0);
    const struct
    {
        float radius; // m, so px
        bool finite;
        double r;
    } cases[] = {
        {0, true, 3},
        {2.9f, true, 3},
        {3.9f, true, 3},
        {4.0f, true, 4},
        {12.75f, true, 12},
        {-10, true, 3},
        {35184372088832.0f, true, 35184372088832.0},
        {kInf, false, 0},
        {kNaN, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        Disc d;
        ASSERT_EQ(m.DiscOf(o, Body(0, 0, c.radius), d), c.finite);
        if (c.finite)
        {
            EXPECT_EQ(d.r, c.r);
        }
    }
    Disc d;
    EXPECT_FALSE(m.DiscOf(o, Body(kNaN, 0, 5), d)); // a position that is not finite
}

// ---------------------------------------------------------------------------
// Trail dots

// A dot's 5 x 5 box is kept when any of its pixels lies in the area: centres
// from -2 to w + 1 across and -2 to h + 1 down.
TEST(PlaneMapping, DotBoxesAreKeptWhileTheyTouchTheArea)
{
    const PlaneMapping m(600, 450, 1.0f);
    const Origin o = OriginAt(m, 0, 0);
    const struct
    {
        int X, Y; // centre pixel
        bool kept;
    } cases[] = {
        {-2, 100, true}, {-3, 100, false}, {601, 100, true}, {602, 100, false},
        {100, -2, true}, {100, -3, false}, {100, 451, true}, {100, 452, false},
        {-2, -2, true},  {601, 451, true}, {-3, 451, false}, {300, 225, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.X) + ", " + std::to_string(c.Y));
        // Centre (X, Y) is the body at (X - 300, 225 - Y) m.
        const systeme b = Body(static_cast<float>(c.X - 300), static_cast<float>(225 - c.Y));
        int x = 7, y = 7;
        ASSERT_EQ(m.DotBox(o, b, x, y), c.kept);
        EXPECT_EQ(x, c.kept ? c.X - 2 : 7);
        EXPECT_EQ(y, c.kept ? c.Y - 2 : 7);
    }
}

// Positions at 2^30 px and beyond are worked in double and dropped without
// an int overflow; near the area the same edges keep them as near ones, also
// around an origin far from the world's zero.
TEST(PlaneMapping, DotBoxesOfFarPositionsAreWorkedInDouble)
{
    const PlaneMapping m(600, 450, 1.0f);
    const Origin near = OriginAt(m, 0, 0);
    // 2^31 m to the left and up: the bodies relative to it are exact floats.
    const Origin farX = OriginAt(m, -2147483648.0f, 0);
    const Origin farY = OriginAt(m, 0, 2147483648.0f);
    const float col0 = -2147483648.0f - 384.0f; // 300 px left of farX's centre, rounded: 384
    const struct
    {
        const char* what;
        const Origin& o;
        float x, y; // m
        bool kept;
        int bx, by;
    } cases[] = {
        {"on the far origin", farX, -2147483648.0f, 0, true, 298, 223},
        {"256 px right of it", farX, -2147483648.0f + 256.0f, 100, true, 554, 123},
        {"384 px left of it: outside", farX, col0, 0, false, 0, 0},
        {"256 px above it: outside", farY, 0, 2147483648.0f + 256.0f, false, 0, 0},
        {"128 px below it", farY, 0, 2147483648.0f - 128.0f, true, 298, 351},
        {"2^30 px right of a near origin", near, 1073741824.0f, 0, false, 0, 0},
        {"2^30 px below a near origin", near, 0, -1073741824.0f, false, 0, 0},
        {"far beyond the int range", near, -3e38f, 3e38f, false, 0, 0},
        {"infinite", near, kInf, 0, false, 0, 0},
        {"not a number", farX, 0, kNaN, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int x = 0, y = 0;
        ASSERT_EQ(m.DotBox(c.o, Body(c.x, c.y), x, y), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(x, c.bx);
        EXPECT_EQ(y, c.by);
    }
}

// Records what ForEachDot hands over.
struct DotLog
{
    std::vector<std::tuple<int, int, int, float>> dots; // x, y, index, body x (m)
    void Dot(int x, int y, int index, const systeme& b)
    {
        dots.emplace_back(x, y, index, b.GetX());
    }
};

TEST(PlaneMapping, DotsComeOldestSnapshotFirstInBodyOrder)
{
    const PlaneMapping m(600, 450, 1.0f);
    univArray history;
    history.Add(UniverseOf({Body(0, 0), Body(10, 0), Body(5000, 0), Body(-20, 30)}));
    history.Add(UniverseOf({Body(100, 0)})); // no body 1: passed over
    history.Add(UniverseOf({Body(50, 50), Body(40, 50)}));
    using Dot = std::tuple<int, int, int, float>;
    const struct
    {
        int origin;
        std::vector<Dot> dots;
    } cases[] = {
        // Around body 0; the body 5000 px away is left out.
        {0,
         {{298, 223, 0, 0},
          {308, 223, 1, 10},
          {278, 193, 3, -20},
          {298, 223, 0, 100},
          {298, 223, 0, 50},
          {288, 223, 1, 40}}},
        // Around body 1: the second snapshot has none.
        {1,
         {{288, 223, 0, 0},
          {298, 223, 1, 10},
          {268, 193, 3, -20},
          {308, 223, 0, 50},
          {298, 223, 1, 40}}},
        {4, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.origin);
        DotLog log;
        m.ForEachDot(history, c.origin, log);
        EXPECT_EQ(log.dots, c.dots);
    }
    DotLog none;
    m.ForEachDot(univArray(), 0, none);
    EXPECT_TRUE(none.dots.empty());
}

// ---------------------------------------------------------------------------
// Discs against the area

TEST(PlaneMapping, DiscsAgainstTheAreaAndEachOther)
{
    const PlaneMapping m(600, 450, 1.0f);
    const struct
    {
        const char* what;
        Disc d;
        bool touches, nearEdge; // margin 3 px
    } cases[] = {
        {"in the middle", {300, 225, 10}, true, false},
        {"3 px clear of the left edge", {13, 225, 10}, true, false},
        {"2 px clear of the left edge", {12, 225, 10}, true, true},
        {"3 px clear of the bottom edge", {300, 436, 10}, true, false},
        {"2 px clear of the bottom edge", {300, 437, 10}, true, true},
        {"rim on column 0", {-10, 225, 10}, true, true},
        {"rim left of column 0", {-11, 225, 10}, false, true},
        {"rim on the last column", {609, 225, 10}, true, true},
        {"rim right of it", {610, 225, 10}, false, true},
        {"rim on the last row", {300, 459, 10}, true, true},
        {"rim below it", {300, 460, 10}, false, true},
        {"covering the area", {300, 225, 1e12}, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.Touches(c.d), c.touches);
        EXPECT_EQ(m.NearEdge(c.d, 3.0), c.nearEdge);
    }

    // Outline boxes meet when they share a pixel on both axes.
    const Disc a{100, 100, 10};
    EXPECT_TRUE(PlaneMapping::Overlap(a, Disc{120, 100, 10}));
    EXPECT_FALSE(PlaneMapping::Overlap(a, Disc{121, 100, 10}));
    EXPECT_TRUE(PlaneMapping::Overlap(a, Disc{115, 85, 5}));
    EXPECT_FALSE(PlaneMapping::Overlap(a, Disc{100, 116, 5}));

    // Within 2^20 px of the top-left corner on every side of the box.
    const double limit = 1048576.0;
    EXPECT_TRUE(PlaneMapping::WithinLimit(Disc{0, 0, limit}, limit));
    EXPECT_FALSE(PlaneMapping::WithinLimit(Disc{1, 0, limit}, limit));
    EXPECT_FALSE(PlaneMapping::WithinLimit(Disc{0, -1, limit}, limit));
    EXPECT_FALSE(PlaneMapping::WithinLimit(Disc{300, 225, 3e30}, limit));
}

// ---------------------------------------------------------------------------
// Velocity lines

TEST(PlaneMapping, VelocityLinesAreScaledAndClippedToTheArea)
{
    const PlaneMapping m(600, 450, 2e-6f);
    const Origin o = OriginAt(m, 0, 0);
    const struct
    {
        const char* what;
        float x, y, vx, vy; // m, m/s
        bool drawn;
        Segment s;
    } cases[] = {
        {"right, 0.05 px per m/s", 0, 0, 2000, 0, true, {300, 225, 400, 225}},
        {"up", 0, 0, 0, 2000, true, {300, 225, 300, 125}},
        {"truncated toward zero", 0, 0, -39, 59, true, {300, 225, 299, 223}},
        {"far beyond the area: cut one pixel past its edge",
         0,
         0,
         -1e38f,
         0,
         true,
         {300, 225, -1, 225}},
        {"down past the bottom", 0, 0, 0, -1e20f, true, {300, 225, 300, 450}},
        {"from outside, pointing away", -2e8f, 0, -2000, 0, false, {}},
        {"from outside, pointing in", -2e8f, 0, 20000, 0, true, {-1, 225, 600, 225}},
        {"not finite", 0, 0, kInf, 0, false, {}},
        {"at rest", 0, 0, 0, 0, true, {300, 225, 300, 225}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Segment s;
        ASSERT_EQ(m.VelocitySegment(o, Body(c.x, c.y, 20, c.vx, c.vy), 0.05f, s), c.drawn);
        if (!c.drawn)
            continue;
        // Clipped ends are computed, not exact; the painter rounds them.
        EXPECT_NEAR(s.x0, c.s.x0, 1e-9);
        EXPECT_NEAR(s.y0, c.s.y0, 1e-9);
        EXPECT_NEAR(s.x1, c.s.x1, 1e-9);
        EXPECT_NEAR(s.y1, c.s.y1, 1e-9);
    }
}

TEST(PlaneMapping, ClipSegmentKeepsThePartInsideTheBox)
{
    const struct
    {
        const char* what;
        Segment in;
        bool kept;
        Segment out;
    } cases[] = {
        {"inside", {10, 10, 50, 60}, true, {10, 10, 50, 60}},
        {"a point inside", {5, 5, 5, 5}, true, {5, 5, 5, 5}},
        {"across the left edge", {-50, 20, 50, 20}, true, {0, 20, 50, 20}},
        {"across both sides", {-50, 20, 150, 20}, true, {0, 20, 100, 20}},
        {"through a corner diagonally", {-10, -10, 110, 110}, true, {0, 0, 100, 100}},
        {"upward across the top", {30, 80, 30, -20}, true, {30, 80, 30, 0}},
        {"wholly left", {-50, 20, -1, 20}, false, {}},
        {"vertical, right of the box", {101, -5, 101, 105}, false, {}},
        {"past a corner", {90, -20, 130, 20}, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Segment s = c.in;
        ASSERT_EQ(PlaneMapping::ClipSegment(s, 0.0, 100.0, 100.0), c.kept);
        if (!c.kept)
            continue;
        EXPECT_NEAR(s.x0, c.out.x0, 1e-9);
        EXPECT_NEAR(s.y0, c.out.y0, 1e-9);
        EXPECT_NEAR(s.x1, c.out.x1, 1e-9);
        EXPECT_NEAR(s.y1, c.out.y1, 1e-9);
    }
}
} // namespace
