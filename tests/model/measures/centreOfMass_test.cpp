// The centre of mass of the bodies that have mass. No display needed.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "centreOfMass.h"
#include "support/modelSupport.h"
#include "univers.h"

namespace
{
using testsupport::UniverseOf;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Radius is fixed at 1 for every body, so the cases differ only in place, velocity and mass.
systeme Body(float x, float y, float vx, float vy, float mass)
{
    return systeme(x, y, vx, vy, mass, 1.0f);
}

// For 1 kg and 3 kg the means are x = (0*1 + 4*3) / 4 = 3, y = 8*3 / 4 = 6, vx = (2*1 - 2*3) / 4 =
// -1 and vy = 1*3 / 4 = 0.75.
TEST(CentreOfMass, IsTheMassWeightedMeanOfTheBodiesWithMass)
{
    struct Case
    {
        const char* what;
        std::vector<systeme> bodies;
        // Expected values are doubles; a mass like 2e30f is rounded to float first, so a total
        // must be built from the float literal to match the sum.
        double x, y, vx, vy, mass;
    };
    const Case cases[] = {
        {"one body", {Body(5, -7, 3, 4, 2)}, 5, -7, 3, 4, 2},
        {"1 kg and 3 kg", {Body(0, 0, 2, 0, 1), Body(4, 8, -2, 1, 3)}, 3, 6, -1, 0.75, 4},
        // Test particles pull nothing and do not count, wherever they are.
        {"with test particles",
         {Body(1e30f, 1e30f, 1e5f, 0, 0), Body(0, 0, 2, 0, 1), Body(4, 8, -2, 1, 3)},
         3,
         6,
         -1,
         0.75,
         4},
        {"bodies that are not finite are left out",
         {Body(kNaN, 0, 0, 0, 5), Body(0, 0, kInf, 0, 5), Body(0, 0, 0, 0, kInf),
          Body(2, 2, 0, 0, 1)},
         2,
         2,
         0,
         0,
         1},
        // Worked in double: the products of large floats do not overflow.
        {"two suns far out",
         {Body(3e38f, 0, 0, 0, 2e30f), Body(-3e38f, 0, 0, 0, 2e30f)},
         0,
         0,
         0,
         0,
         2.0 * 2e30f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CentreOfMass com;
        // An assertion, not an expectation: on false, com holds no result to compare, so the test
        // ends here.
        ASSERT_TRUE(CentreOfMass::Find(UniverseOf(c.bodies), com));
        EXPECT_DOUBLE_EQ(com.x, c.x);
        EXPECT_DOUBLE_EQ(com.y, c.y);
        EXPECT_DOUBLE_EQ(com.vx, c.vx);
        EXPECT_DOUBLE_EQ(com.vy, c.vy);
        EXPECT_DOUBLE_EQ(com.mass, c.mass);
    }
}

TEST(CentreOfMass, NoneWithoutMass)
{
    // In the last case the only mass belongs to a body with a NaN position, which is left out, so
    // the total is 0.
    const std::vector<std::vector<systeme>> cases = {
        {},
        {Body(1, 2, 3, 4, 0), Body(5, 6, 7, 8, 0)},
        // Masses that cancel out leave nothing to divide by.
        {Body(0, 0, 0, 0, 1), Body(9, 9, 0, 0, -1)},
        {Body(kNaN, 0, 0, 0, 1)},
    };
    for (const std::vector<systeme>& bodies : cases)
    {
        CentreOfMass com;
        // A marker that is no body's coordinate, so a write to x before returning false would
        // show.
        com.x = 123.0;
        EXPECT_FALSE(CentreOfMass::Find(UniverseOf(bodies), com)) << bodies.size() << " bodies";
        EXPECT_EQ(com.x, 123.0) << "untouched";
    }
}
} // namespace
