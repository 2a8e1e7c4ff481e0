// The total pull of the other bodies on each body. No display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "constants.h"
#include "gravityPull.h"
#include "support/modelSupport.h"
#include "univers.h"

namespace
{
using testsupport::Bits;
using testsupport::UniverseOf;

constexpr double kG = pelastrum::kGravitationalConstant;

// mass is one of the test's float masses, held in double for the sums.
systeme Body(float x, float y, double mass)
{
    return systeme(x, y, 0.0f, 0.0f, static_cast<float>(mass), 1.0f);
}

// Close to 12 digits, or both within 1e-30 of 0 (a pull that cancels).
void ExpectClose(double actual, double expected, const char* what)
{
    const double tolerance = std::max(1e-30, std::fabs(expected) * 1e-12);
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

TEST(GravityPull, SumsTheOtherBodiesPullsAlongTheLinesToThem)
{
    struct Expected
    {
        double fx, fy, ax, ay; // N, m/s^2
    };
    const double d = 1e8; // m
    // kg, as the bodies hold them
    const double m = static_cast<double>(6e24f), s = static_cast<double>(7e22f);
    const double two = kG * m * s / (d * d);
    const double line = kG * m * m / (d * d) * 1.25; // the near and the far one
    const double test = kG * m / (d * d);            // felt by a massless body
    struct Case
    {
        const char* what;
        std::vector<systeme> bodies;
        std::vector<Expected> pulls;
    } cases[] = {
        {"two bodies: equal and opposite forces, accelerations by mass",
         {Body(0, 0, m), Body(1e8f, 0, s)},
         {{two, 0, two / m, 0}, {-two, 0, -two / s, 0}}},
        {"three in a line: the middle one's pulls cancel",
         {Body(-1e8f, 0, m), Body(0, 0, m), Body(1e8f, 0, m)},
         {{line, 0, line / m, 0}, {0, 0, 0, 0}, {-line, 0, -line / m, 0}}},
        {"a massless body is pulled but feels no force and pulls nothing",
         {Body(0, 0, m), Body(0, 1e8f, 0)},
         {{0, 0, 0, 0}, {0, 0, 0, -test}}},
        {"a partner in the same place adds nothing",
         {Body(0, 0, m), Body(0, 0, s), Body(0, 1e8f, 0)},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, -(kG * (m + s) / (d * d))}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const univers u = UniverseOf(c.bodies);
        const std::vector<GravityPull> each = GravityPull::OnEach(u);
        ASSERT_EQ(each.size(), c.pulls.size());
        for (std::size_t i = 0; i < c.pulls.size(); ++i)
        {
            SCOPED_TRACE(i);
            const GravityPull p = GravityPull::On(u, static_cast<int>(i));
            ExpectClose(p.fx, c.pulls[i].fx, "fx");
            ExpectClose(p.fy, c.pulls[i].fy, "fy");
            ExpectClose(p.ax, c.pulls[i].ax, "ax");
            ExpectClose(p.ay, c.pulls[i].ay, "ay");
            ExpectClose(p.Force(), std::hypot(c.pulls[i].fx, c.pulls[i].fy), "force");
            // One body's pull and everybody's agree to the bit.
            EXPECT_EQ(Bits(p.fx), Bits(each[i].fx));
            EXPECT_EQ(Bits(p.ay), Bits(each[i].ay));
        }
    }
}

// On a cloud where the order of the additions shows, one body's row is the
// all-bodies sum's row bit for bit; an index outside the table has no pull.
TEST(GravityPull, OneBodysRowIsTheAllBodiesRow)
{
    const univers u = testsupport::RandomCloud(301, 7);
    const std::vector<GravityPull> each = GravityPull::OnEach(u);
    ASSERT_EQ(each.size(), 301u);
    for (int i = 0; i < 301; i += 15)
    {
        const GravityPull p = GravityPull::On(u, i);
        EXPECT_EQ(Bits(p.ax), Bits(each[i].ax)) << i;
        EXPECT_EQ(Bits(p.ay), Bits(each[i].ay)) << i;
        EXPECT_EQ(Bits(p.fx), Bits(each[i].fx)) << i;
        EXPECT_GT(p.Acceleration(), 0.0) << i;
    }
    for (const int outside : {-1, 301})
    {
        const GravityPull none = GravityPull::On(u, outside);
        EXPECT_EQ(none.Force(), 0.0);
        EXPECT_EQ(none.Acceleration(), 0.0);
    }
}
} // namespace
