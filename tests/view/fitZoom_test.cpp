// The zoom that brings a whole universe into view, among the zooms the zoom
// keys reach from the opening zoom. No display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fitZoom.h"
#include "startingUniverse.h"
#include "univers.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kUntouched = 123.0f; // what zoom holds before each call

systeme At(float x, float y)
{
    return systeme(x, y, 0.0f, 0.0f, 1e20f, 10.0f);
}

univers StartingPlus(const std::vector<systeme>& more)
{
    univers u;
    AddStartingBodies(u);
    for (const systeme& b : more)
        u.AddSystem(b);
    return u;
}

univers UniverseOf(const std::vector<systeme>& bodies)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    return u;
}

// The opening zoom doubled (k > 0) or halved (k < 0) |k| times: exact while
// the result is normal and finite.
float Opening(int k)
{
    return std::ldexp(2e-6f, k);
}

struct FitCase
{
    const char* what;
    univers u;
    int origin;
    int width, height; // px
    bool found;
    float zoom; // px/m, when found
};

TEST(FitZoom, PicksTheLargestKeyZoomAtWhichEveryBodyIsInside)
{
    // The starting universe's satellites are 4.22e7 m from body 0: 168 px at
    // 4e-6 px/m fits 225 px up and down, 337 px at 8e-6 does not.
    const FitCase cases[] = {
        {"starting universe around body 0", StartingPlus({}), 0, 600, 450, true, Opening(1)},
        // Around body 1, body 4 is 8.44e7 m to its left: 168 px at 2e-6.
        {"starting universe around body 1", StartingPlus({}), 1, 600, 450, true, Opening(0)},
        {"a larger area takes a larger zoom", StartingPlus({}), 0, 1400, 1000, true, Opening(2)},
        {"bodies not finite are passed over",
         StartingPlus({At(kInf, 0), At(kNaN, 1), At(0, -kInf)}), 0, 600, 450, true, Opening(1)},
        // 1 m to the right: x * zoom must stay within 299 px: 2^27 * 2e-6 =
        // 268.4, 2^28 * 2e-6 = 536.9.
        {"a body 1 m away", UniverseOf({At(0, 0), At(1, 0)}), 0, 600, 450, true, Opening(27)},
        // A 1 x 1 area: every centre must truncate onto pixel (0, 0).
        {"a 1 x 1 area", UniverseOf({At(0, 0), At(1, 0)}), 0, 1, 1, true, Opening(18)},
        // 3e38 m away: 6e32 / 2^101 = 236.7 px, / 2^100 = 473 px.
        {"a body near float's top", UniverseOf({At(0, 0), At(3e38f, 0)}), 0, 600, 450, true,
         Opening(-101)},
        // 1e-40 m away: fits at the largest finite doubling, 2^146 (2^147
        // overflows).
        {"a body almost on the origin", UniverseOf({At(0, 0), At(1e-40f, 0)}), 0, 600, 450, true,
         Opening(146)},
        // No change.
        {"no bodies", univers(), 0, 600, 450, false, 0},
        {"one body", UniverseOf({At(5, 5)}), 0, 600, 450, false, 0},
        {"every body on the origin", UniverseOf({At(5, 5), At(5, 5), At(kNaN, 0)}), 1, 600, 450,
         false, 0},
        {"origin index past the end", StartingPlus({}), 6, 600, 450, false, 0},
        {"origin index negative", StartingPlus({}), -1, 600, 450, false, 0},
        {"origin not finite", UniverseOf({At(kNaN, 0), At(1, 0)}), 0, 600, 450, false, 0},
        {"empty area", StartingPlus({}), 0, 0, 450, false, 0},
    };
    ASSERT_TRUE(std::isfinite(Opening(146)));
    ASSERT_FALSE(std::isfinite(Opening(146) + Opening(146)));
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        float zoom = kUntouched;
        EXPECT_EQ(FitZoom::Find(c.u, c.origin, c.width, c.height, zoom), c.found);
        EXPECT_EQ(zoom, c.found ? c.zoom : kUntouched);
    }
}

// A body exactly on the edge of the area counts as inside; one pixel past it
// does not. At 2e-6 * 2^19 = 1.048576 px/m, the body at 286 m lands on
// pixel 300 + 299 = 599, the last column; at 287 m the same zoom would put
// it on 600, so one step less is taken.
TEST(FitZoom, TheLastPixelIsInside)
{
    const float z = Opening(19);
    ASSERT_EQ(static_cast<int>(286.0f * z), 299);
    ASSERT_EQ(static_cast<int>(287.0f * z), 300);
    float zoom = kUntouched;
    ASSERT_TRUE(FitZoom::Find(UniverseOf({At(0, 0), At(286, 0)}), 0, 600, 450, zoom));
    EXPECT_EQ(zoom, z);
    ASSERT_TRUE(FitZoom::Find(UniverseOf({At(0, 0), At(287, 0)}), 0, 600, 450, zoom));
    EXPECT_EQ(zoom, Opening(18));
    // Upward, the top row is 0: 225 px above the centre.
    ASSERT_EQ(static_cast<int>(215.0f * z), 225);
    ASSERT_TRUE(FitZoom::Find(UniverseOf({At(0, 0), At(0, 215)}), 0, 600, 450, zoom));
    EXPECT_EQ(zoom, z);
}
} // namespace
