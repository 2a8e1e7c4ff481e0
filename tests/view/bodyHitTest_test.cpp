// Which body the pointer is on, judged on the bodies as the plane view draws
// them. No display needed.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

#include "bodyHitTest.h"
#include "planeMapping.h"
#include "univers.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

systeme Body(float x, float y, float radius)
{
    return systeme(x, y, 0.0f, 0.0f, 1e20f, radius);
}

univers UniverseOf(const std::vector<systeme>& bodies)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    return u;
}

// Body 0 at the world origin is the view's centre, pixel (300, 225) of a
// 600 x 450 area; at zoom 1 a metre is a pixel, so a body at (x, y) m is
// drawn at (300 + x, 225 - y).
const systeme kCentre = Body(0.0f, 0.0f, 10.0f);

struct HitCase
{
    const char* what;
    std::vector<systeme> bodies;
    float zoom; // px/m
    int origin;
    int px, py; // pointer, px
    int expected;
};

// 2^31 m: beyond the int range at zoom 1; the next float above it is 256 m
// farther.
constexpr float kTwo31 = 2147483648.0f;

const HitCase kHitCases[] = {
    // A disc of 20 px drawn at (400, 225).
    {"disc: at its centre", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 400, 225, 1},
    {"disc: on its rim", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 420, 225, 1},
    {"disc: just inside, diagonally", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 414, 239, 1},
    {"disc: just outside, diagonally", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 415, 240, -1},
    {"disc: one past its rim", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 421, 225, -1},
    // Radius 1 m is drawn as 3 px, but reaches 4 px; at (200, 175).
    {"small dot: 4 px away", {kCentre, Body(-100, 50, 1)}, 1.0f, 0, 204, 175, 1},
    {"small dot: 4 px up", {kCentre, Body(-100, 50, 1)}, 1.0f, 0, 200, 171, 1},
    {"small dot: 5 px away", {kCentre, Body(-100, 50, 1)}, 1.0f, 0, 205, 175, -1},
    {"small dot: 3 px diagonally is 4.24 px", {kCentre, Body(-100, 50, 1)}, 1.0f, 0, 203, 178, -1},
    {"small dot: zoomed out, radius still 3 px",
     {kCentre, Body(-400, 200, 8)},
     0.25f,
     0,
     204,
     175,
     1},
    // The radius is truncated like the drawn one: 29.9 m at zoom 1 is 29 px.
    {"radius truncated as drawn", {kCentre, Body(100, 0, 29.9f)}, 1.0f, 0, 430, 225, -1},
    {"radius truncated: on the drawn rim", {kCentre, Body(100, 0, 29.9f)}, 1.0f, 0, 429, 225, 1},
    // Overlaps: the body drawn last is on top.
    {"overlap: highest index wins",
     {kCentre, Body(100, 0, 20), Body(110, 0, 20), Body(105, 0, 5)},
     1.0f,
     0,
     405,
     225,
     3},
    {"overlap: outside the top one, the next below",
     {kCentre, Body(100, 0, 20), Body(110, 0, 20), Body(105, 0, 5)},
     1.0f,
     0,
     395,
     225,
     2},
    {"overlap: only the lowest reaches",
     {kCentre, Body(100, 0, 20), Body(110, 0, 20)},
     1.0f,
     0,
     381,
     225,
     1},
    {"the origin body itself", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 300, 225, 0},
    {"empty space", {kCentre, Body(100, 0, 20)}, 1.0f, 0, 50, 50, -1},
    // Around body 1: body 0 is drawn 100 px left of the centre.
    {"around another origin", {kCentre, Body(100, 0, 20)}, 1.0f, 1, 200, 225, 0},
    {"around another origin: its own centre", {kCentre, Body(100, 0, 20)}, 1.0f, 1, 300, 225, 1},
    // The pointer outside the area finds nothing, even over a body's disc.
    {"pointer left of the area", {Body(0, 0, 1000)}, 1.0f, 0, -1, 225, -1},
    {"pointer below the area", {Body(0, 0, 1000)}, 1.0f, 0, 300, 450, -1},
    {"pointer right of the area", {Body(0, 0, 1000)}, 1.0f, 0, 600, 225, -1},
    {"pointer far away", {Body(0, 0, 1000)}, 1.0f, 0, INT_MIN, INT_MAX, -1},
    {"pointer at the last pixel", {Body(0, 0, 1000)}, 1.0f, 0, 599, 449, 0},
    // Mapping beyond the int range and beyond float.
    {"centre beyond int, radius reaching in",
     {kCentre, Body(kTwo31, 0, kTwo31 + 256)},
     1.0f,
     0,
     590,
     225,
     1},
    {"centre beyond int, radius short of it",
     {kCentre, Body(kTwo31, 0, kTwo31 + 256)},
     1.0f,
     0,
     10,
     225,
     -1},
    {"centre near float's top", {kCentre, Body(3e38f, 3e38f, 3e38f)}, 1.0f, 0, 300, 225, 0},
    {"radius overflowing when scaled", {kCentre, Body(0, 0, 3e38f)}, 4.0f, 0, 310, 225, 0},
    {"position overflowing when scaled", {kCentre, Body(3e38f, 0, 10)}, 4.0f, 0, 300, 225, 0},
    {"infinite body passed over", {kCentre, Body(kInf, 0, 10)}, 1.0f, 0, 300, 225, 0},
    {"NaN body passed over", {kCentre, Body(kNaN, kNaN, kNaN)}, 1.0f, 0, 300, 225, 0},
    // Positions are taken relative to the origin first: one near float's top
    // is drawn on the centre pixel, and a body at the world's zero then lies
    // beyond float.
    {"origin near float's top, on the centre", {Body(3e38f, 0, 10), kCentre}, 4.0f, 0, 300, 225, 0},
    {"origin not finite: nothing drawn", {Body(kNaN, 0, 10), kCentre}, 1.0f, 0, 300, 225, -1},
    // Origin index outside the table: the view draws nothing, so nothing is hit.
    {"origin index past the end", {kCentre, Body(100, 0, 20)}, 1.0f, 2, 300, 225, -1},
    {"origin index negative", {kCentre, Body(100, 0, 20)}, 1.0f, -1, 300, 225, -1},
    {"origin index huge", {kCentre}, 1.0f, INT_MAX, 300, 225, -1},
    // 0 and 1 bodies.
    {"no bodies", {}, 1.0f, 0, 300, 225, -1},
    {"one body", {kCentre}, 1.0f, 0, 305, 220, 0},
    {"one body, missed", {kCentre}, 1.0f, 0, 311, 225, -1},
};

TEST(BodyHitTest, FindsTheBodyDrawnUnderThePointer)
{
    for (const HitCase& c : kHitCases)
    {
        SCOPED_TRACE(c.what);
        const PlaneMapping m(600, 450, c.zoom);
        EXPECT_EQ(BodyHitTest::BodyAt(m, UniverseOf(c.bodies), c.origin, c.px, c.py), c.expected);
    }
}

// Every body of a dense cloud, hit at its own centre pixel, is found unless
// a later body covers that pixel; and the pixel the mapping gives is where
// the search looks.
TEST(BodyHitTest, AgreesWithTheMappingOnEveryBodyOfACloud)
{
    univers u;
    u.AddSystem(kCentre);
    for (int i = 1; i < 3000; ++i)
        u.AddSystem(Body(static_cast<float>((i * 7919) % 560 - 280),
                         static_cast<float>((i * 104729) % 420 - 210), 1.0f));
    const PlaneMapping m(600, 450, 1.0f);
    PlaneMapping::Origin o;
    ASSERT_TRUE(m.OriginOf(u, 0, o));
    int checked = 0;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        double x, y;
        ASSERT_TRUE(m.PixelOf(o, u.GetSystem(i), x, y));
        const int found = BodyHitTest::BodyAt(m, u, 0, static_cast<int>(x), static_cast<int>(y));
        ASSERT_GE(found, i) << "body " << i << " is under its own centre pixel";
        if (found != i)
            continue; // covered by a later body
        ++checked;
    }
    EXPECT_GT(checked, 100);
}
} // namespace
