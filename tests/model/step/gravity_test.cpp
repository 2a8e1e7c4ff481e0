#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sleef.h>

#include "gravityStep.h"
#include "phaseState.h"
#include "rangeGuard.h"
#include "simulation.h"
#include "singleRounding.h"
#include "startingUniverse.h"
#include "support/lcgCloud.h"
#include "support/modelSupport.h"
#include "support/stepSettings.h"
#include "univers.h"

using testsupport::FirstDifference;

namespace
{
// Written out rather than taken from the model: the reference step below is
// an independent oracle, and must not follow a change of the model's constant.
constexpr double kG = 6.67e-11;

univers Of(std::initializer_list<systeme> bodies)
{
    univers u;
    for (const systeme& b : bodies)
        u.AddSystem(b);
    return u;
}

// A cloud where every third body is a test particle (mass 0), so that
// massless partners turn up on both sides of every body and in both halves.
univers CloudWithTestParticles(int n, unsigned seed)
{
    const univers cloud = testsupport::RandomCloud(n, seed, 1e9f);
    univers u;
    for (int i = 0; i < n; ++i)
    {
        const systeme b = cloud.GetSystem(i);
        u.AddSystem(i % 3 == 1 ? systeme(b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), 0, 1) : b);
    }
    return u;
}

// The "zero sums" universe spread over 128 bodies, enough for the step to
// be shared between threads: body 0's x force sum stays -0 over many far
// partners in both halves until the massless body at the end turns it to +0.
univers ZeroSumsShared()
{
    univers u;
    u.AddSystem(systeme(0, 0, -0.0f, 0, 1, 1));
    for (int i = 1; i < 128; ++i)
        u.AddSystem(i == 127 ? systeme(5, 0, 0, 0, 0, 1)
                             : systeme(-0.3f * 2.58e17f, -0.95f * 2.58e17f, 0, 0, 1, 1));
    return u;
}

// Zero sums where a row of partners is split: body 0's x force sum is -0
// after partners 1 ... 63, far away, and the massless body 64, the first
// partner of the helper's part of its row, turns it to +0; body 65 gets a
// -0 sum from the helper (partners 0 ... 63) and the same massless body 64,
// now the first partner of its own part, turns that to +0 too. Bodies
// 66 ... 127 are massless as well but lie at negative x, where they pull
// with -0 in x: they keep a sum of -0 as it is, so nothing but body 64
// turns these sums to +0.
univers ZeroSumsAtTheSplit()
{
    univers u;
    for (int i = 0; i < 128; ++i)
    {
        if (i == 0 || i == 65)
            u.AddSystem(systeme(0, 0, -0.0f, 0, 1, 1));
        else if (i < 64)
            u.AddSystem(systeme(-0.3f * 2.58e17f, -0.95f * 2.58e17f, 0, 0, 1, 1));
        else if (i == 64)
            u.AddSystem(systeme(69, 0, 0, 0, 0, 1));
        else
            u.AddSystem(systeme(-5.0f - float(i), 0, 0, 0, 0, 1));
    }
    return u;
}

// 200 bodies of 0.1 to 1 kg (every third massless) spread over 5e17 m: each
// pull is at most a few of the smallest float steps, so force sums start out
// as signed zeros and often stay there for a while, and in about half of
// the rows a massless partner turns a -0 sum to +0, in both halves and in
// the helper's part of the row.
univers FaintCloud()
{
    return testsupport::LcgCloud(200, 7, 5e17f, 0.1f);
}

univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

// Zero sums among the first partners of a row in the first half while the
// second half has no massless body: body 0, far away, leaves the x force
// sums of bodies 2 ... 127 at -0; the massless body 1 then turns them to
// +0, and every other partner stands in the same place and adds -0, which
// keeps either zero as it is. Shared between threads, the first partners of
// a row are added up beside the row before it.
univers ZeroSumsBeforeTheHelper()
{
    univers u;
    u.AddSystem(systeme(-0.3f * 2.58e17f, -0.95f * 2.58e17f, 0, 0, 1, 1));
    u.AddSystem(systeme(5, 0, 0, 0, 0, 1));
    for (int i = 2; i < 128; ++i)
        u.AddSystem(systeme(0, 0, -0.0f, 0, 1, 1));
    return u;
}

bool AllFinite(const univers& u)
{
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        for (float v : {b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetOVx(), b.GetOVy()})
            if (!std::isfinite(v))
                return false;
    }
    return true;
}

// An independent transcription of the step, written for clarity rather than
// speed, with every rounding point spelled out: single-precision values are
// held in float variables, double ones in double variables, each narrowing
// written with ToSingle, which no optimiser can leave out. Its
// trigonometry is the maths library's scalar, FMA-free 1-ULP functions, the
// ones whose bits every path of the step reproduces (sin and cos from one
// sincos: the separate functions round differently).
struct RefBody
{
    float x, y, vx, vy, ovx, ovy, m;
};

// Adds the pull of b on a, whose mass is mi (1 kg for a test particle), to
// the force sums fx and fy.
void AddReferencePull(const RefBody& a, const RefBody& b, float mi, float& fx, float& fy)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dy2 = dy * dy;
    const float dx2 = dx * dx;
    const float r2 = dy2 + dx2;
    double q = double(dy) / std::sqrt(double(r2));
    if (q > 1.0)
        q = 1.0;
    if (q < -1.0)
        q = -1.0;
    float alpha = ToSingle(Sleef_cinz_asind1_u10purec(q));
    if (alpha != alpha)
        alpha = 0.0f;
    const double miG = double(mi) * kG;
    const float F = ToSingle(miG * double(b.m) / double(r2));
    if (!std::isfinite(F))
        return;
    const Sleef_double_2 sc = Sleef_cinz_sincosd1_u10purec(double(alpha));
    const double c = sc.y;
    const double s = sc.x;
    if (dx < 0.0f)
        fx = ToSingle(double(fx) + double(F) * c);
    else
        fx = ToSingle(double(fx) - double(F) * c);
    fy = ToSingle(double(fy) - double(F) * s);
}

// masslessCounted, when given, is increased by the pairs with a massless
// partner whose pull changed the bits of a force sum (a -0 turned to +0).
void ReferenceStep(std::vector<RefBody>& bodies, float& time, float dt,
                   long* masslessCounted = nullptr)
{
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        RefBody& a = bodies[i];
        const float mi = a.m == 0.0f ? 1.0f : a.m;
        float fx = 0.0f, fy = 0.0f;
        for (std::size_t j = 0; j < bodies.size(); ++j)
        {
            if (j == i)
                continue;
            const float fxBefore = fx, fyBefore = fy;
            AddReferencePull(a, bodies[j], mi, fx, fy);
            if (masslessCounted && bodies[j].m == 0.0f &&
                (testsupport::Bits(fx) != testsupport::Bits(fxBefore) ||
                 testsupport::Bits(fy) != testsupport::Bits(fyBefore)))
                ++*masslessCounted;
        }
        const float ax = fx / mi;
        const float ay = fy / mi;
        const float dvx = ax * dt;
        const float dvy = ay * dt;
        a.ovx = a.vx;
        a.ovy = a.vy;
        a.vx = dvx + a.vx;
        a.vy = dvy + a.vy;
        const float sx = a.vx + a.ovx;
        const float sy = a.vy + a.ovy;
        a.x = ToSingle(double(a.x) + double(sx) * 0.5 * double(dt));
        a.y = ToSingle(double(a.y) + double(sy) * 0.5 * double(dt));
    }
    time = time + dt;
}

std::vector<RefBody> ToRef(const univers& u)
{
    std::vector<RefBody> out;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        out.push_back(
            {b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetOVx(), b.GetOVy(), b.GetMass()});
    }
    return out;
}

std::string CompareWithRef(const univers& u, const std::vector<RefBody>& ref, float time)
{
    using testsupport::Bits;
    if (Bits(u.GetAbsoluteTime()) != Bits(time))
        return "time";
    for (int i = 0; i < u.GetSystemNumber(); ++i)
    {
        const systeme b = u.GetSystem(i);
        const RefBody& r = ref[std::size_t(i)];
        const float got[] = {b.GetX(), b.GetY(), b.GetVx(), b.GetVy(), b.GetOVx(), b.GetOVy()};
        const float want[] = {r.x, r.y, r.vx, r.vy, r.ovx, r.ovy};
        for (int k = 0; k < 6; ++k)
            if (Bits(got[k]) != Bits(want[k]))
                return "body " + std::to_string(i) + " field " + std::to_string(k);
    }
    return {};
}

// Separations along y at which dy / sqrt(r2) rounds past 1 in magnitude for
// bodies of equal x; the tests below check that the table has some.
bool QuotientOverflows(float d)
{
    const float dy = -d;
    const float r2 = dy * dy + 0.0f;
    return std::fabs(double(dy) / std::sqrt(double(r2))) > 1.0;
}
} // namespace

TEST(Gravity, EmptyUniverseOnlyAdvancesTime)
{
    univers u;
    u.UpdateTime(150);
    u.UpdateTime(0.5f);
    EXPECT_EQ(u.GetSystemNumber(), 0);
    EXPECT_EQ(u.GetAbsoluteTime(), 150.5f);
}

TEST(Gravity, SingleBodyMovesInAStraightLine)
{
    univers u = Of({systeme(100, -50, 3, -2, 5e24f, 1)});
    for (int k = 1; k <= 4; ++k)
    {
        u.UpdateTime(10);
        const systeme b = u.GetSystem(0);
        EXPECT_EQ(b.GetX(), 100.0f + 30.0f * k);
        EXPECT_EQ(b.GetY(), -50.0f - 20.0f * k);
        EXPECT_EQ(b.GetVx(), 3.0f);
        EXPECT_EQ(b.GetOVy(), -2.0f);
    }
}

TEST(Gravity, TwoEqualMassesFallTogetherInIndexOrder)
{
    univers u = Of({systeme(-1e7f, 0, 0, 0, 1e24f, 1), systeme(1e7f, 0, 0, 0, 1e24f, 1)});
    u.UpdateTime(10);
    const systeme a = u.GetSystem(0), b = u.GetSystem(1);
    EXPECT_NEAR(a.GetVx(), 1.6675f, 1e-4f);
    EXPECT_EQ(a.GetVy(), 0.0f);
    EXPECT_EQ(b.GetVy(), 0.0f);
    EXPECT_LT(b.GetVx(), 0.0f);
    // Body 1 feels body 0 after it has already moved 8 m closer: a slightly
    // stronger pull, visible in the seventh significant digit.
    EXPECT_GT(-b.GetVx(), a.GetVx());
    EXPECT_LT(-b.GetVx() - a.GetVx(), 1e-5f * a.GetVx());
    EXPECT_EQ(a.GetX(), -1e7f + 8.0f);
    EXPECT_EQ(b.GetX(), 1e7f - 8.0f);
    EXPECT_EQ(a.GetOVx(), 0.0f);
    EXPECT_EQ(u.GetAbsoluteTime(), 10.0f);
}

TEST(Gravity, ResultDependsOnTableOrder)
{
    const systeme left(-1e7f, 0, 0, 0, 1e24f, 1), right(1e7f, 3e6f, 0, 0, 3e24f, 1);
    univers forward = Of({left, right}), backward = Of({right, left});
    forward.UpdateTime(100);
    backward.UpdateTime(100);
    EXPECT_NE(FirstDifference(forward.GetSystem(0), backward.GetSystem(1)), "");
}

TEST(Gravity, TwoSunsDoNotOverflowTheMassProduct)
{
    // 2e30 * 2e30 overflows a float; the product is taken in double.
    univers u = Of({systeme(0, 0, 0, 0, 2e30f, 7e8f), systeme(1.5e11f, 0, 0, 0, 2e30f, 7e8f)});
    u.UpdateTime(1000);
    ASSERT_TRUE(AllFinite(u));
    const float expected = float(kG * 2e30 / (1.5e11 * 1.5e11) * 1000.0);
    EXPECT_NEAR(u.GetSystem(0).GetVx(), expected, 1e-4f * expected);
}

class GravityOnPath : public testsupport::OnEveryMathPath
{
};
INSTANTIATE_EVERY_MATH_PATH(GravityOnPath);

// Each path of the step (plain C, SSE2, AVX, AVX-512), on one thread and
// shared with the second core, against the reference step, bit for bit.
TEST_P(GravityOnPath, MatchesReferenceStepBitForBit)
{
    struct Case
    {
        const char* name;
        univers start;
        int steps;
        float dt;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"starting universe", Starting(), 2000, 150},
        {"cloud of 50", testsupport::RandomCloud(50, 1), 200, 600},
        {"cloud of 500", testsupport::RandomCloud(500, 2, 1e9f), 20, 600},
        {"cloud of 301 with test particles", CloudWithTestParticles(301, 4), 20, 600},
        {"coincident pair",
         Of({systeme(0, 0, 0, 0, 1e24f, 1), systeme(0, 0, 0, 0, 1e24f, 1),
             systeme(3e7f, 1e7f, 0, 0, 1e22f, 1)}),
         50, 150},
        {"massless",
         Of({systeme(0, 0, 0, 0, 6e24f, 1), systeme(1e7f, 0, 0, 6000, 0, 1),
             systeme(0, 1e7f, 0, 0, 0, 1)}),
         100, 150},
        {"equal x",
         Of({systeme(5, 0, 0, 0, 1e24f, 1), systeme(5, 1.0000001e7f, 0, 0, 1e24f, 1),
             systeme(5, -2.3e7f, 0, 0, 1e20f, 1)}),
         20, 60},
        // Body 0's x force sum underflows to -0 on its first partner; the
        // massless partner after it then adds +0, which turns the sum to +0
        // and so its velocity from -0 to +0.
        {"zero sums",
         Of({systeme(0, 0, -0.0f, 0, 1, 1),
             systeme(-0.3f * 2.58e17f, -0.95f * 2.58e17f, 0, 0, 1, 1), systeme(5, 0, 0, 0, 0, 1)}),
         1, 150},
        {"zero sums, shared step", ZeroSumsShared(), 1, 150},
        // The same for body 1, whose second range of partners starts with
        // the massless body 2.
        {"zero sums, massless partner next",
         Of({systeme(-0.3f * 2.58e17f, -0.95f * 2.58e17f, 0, 0, 1, 1),
             systeme(0, 0, -0.0f, 0, 1, 1), systeme(5, 0, 0, 0, 0, 1)}),
         1, 150},
        {"zero sums at the split", ZeroSumsAtTheSplit(), 1, 150},
        {"zero sums everywhere", FaintCloud(), 3, 150},
        {"zero sums before the helper's partners", ZeroSumsBeforeTheHelper(), 1, 150},
        {"negative mass", Of({systeme(0, 0, 0, 0, -1e24f, 1), systeme(1e7f, 0, 0, 0, 1e24f, 1)}),
         10, 150},
        {"non-finite input",
         Of({systeme(nan, 0, 0, 0, 1e24f, 1), systeme(1e7f, 0, 0, 0, 1e24f, 1),
             systeme(0, 1e7f, 0, 0, 1e24f, 1)}),
         3, 150},
    };
    const std::vector<testsupport::StepSetting> settings = testsupport::StepSettingsOn(GetParam());
    for (const Case& c : cases)
    {
        std::vector<RefBody> ref = ToRef(c.start);
        float refTime = c.start.GetAbsoluteTime();
        for (int s = 0; s < c.steps; ++s)
            ReferenceStep(ref, refTime, c.dt);
        for (const testsupport::StepSetting& setting : settings)
        {
            const testsupport::UsingStepSetting scope(setting);
            univers u = c.start;
            for (int s = 0; s < c.steps; ++s)
                u.UpdateTime(c.dt, scope.Worker(), scope.Path());
            EXPECT_EQ(CompareWithRef(u, ref, refTime), "")
                << c.name << ", " << testsupport::NameOf(setting);
        }
    }
}

// The rows of a shared step split anywhere between the two threads: the
// halves far from even, the helper's part of the first half's rows from
// every partner that has not moved to none: the bits of one thread alone.
TEST_P(GravityOnPath, SameBitsWhereverTheRowsAreSplit)
{
    if (!testsupport::TestWorker().Available())
        GTEST_SKIP() << "one core: no step is shared";
    const univers starts[] = {CloudWithTestParticles(301, 4), FaintCloud(),
                              ZeroSumsBeforeTheHelper(), ZeroSumsAtTheSplit(),
                              testsupport::RandomCloud(300, 9, 1e9f)};
    for (const univers& start : starts)
    {
        univers alone = start;
        for (int k = 0; k < 3; ++k)
            alone.UpdateTime(150, nullptr, GetParam());
        const std::pair<double, double> splits[] = {
            {0.0, 1.0}, {0.0, -1.0}, {-0.45, 0.3}, {0.45, -0.3}, {0.2, 0.2}};
        for (const auto& [middle, ring] : splits)
        {
            PinStepSplit(middle, ring);
            univers shared = start;
            for (int k = 0; k < 3; ++k)
                shared.UpdateTime(150, &testsupport::TestWorker(), GetParam());
            EXPECT_EQ(CompareWithRef(shared, ToRef(alone), alone.GetAbsoluteTime()), "")
                << start.GetSystemNumber() << " bodies, split " << middle << ", " << ring;
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PinStepSplit(nan, nan);
}

// The fixture above that exercises massless partners wherever the sums can
// be -0 must really do so, or the order of their rare pulls goes untested.
TEST(Gravity, FaintCloudTurnsZeroSumsWithMasslessPartners)
{
    std::vector<RefBody> ref = ToRef(FaintCloud());
    float time = 0;
    long counted = 0;
    ReferenceStep(ref, time, 150, &counted);
    EXPECT_GT(counted, 50);
}

TEST(GravityMends, CoincidentBodiesStayFiniteAndOthersFeelThemNormally)
{
    const systeme a(0, 0, 0, 0, 1e24f, 1);
    const systeme probe(1e7f, 0, 0, 0, 1, 1);
    univers u = Of({a, a, probe});
    // The same probe next to one body of twice the mass: the pull it feels
    // should be the same, up to rounding of the sum.
    univers merged = Of({systeme(0, 0, 0, 0, 2e24f, 1), probe});
    for (int s = 0; s < 100; ++s)
    {
        u.UpdateTime(150);
        merged.UpdateTime(150);
    }
    ASSERT_TRUE(AllFinite(u));
    EXPECT_FLOAT_EQ(u.GetSystem(2).GetVx(), merged.GetSystem(1).GetVx());
    EXPECT_FLOAT_EQ(u.GetSystem(2).GetX(), merged.GetSystem(1).GetX());
}

TEST(GravityMends, MasslessBodyIsATestParticle)
{
    const float M = 6e24f, r = 1e7f, dt = 10;
    univers u = Of({systeme(0, 0, 0, 0, M, 1), systeme(r, 0, 0, 0, 0, 1)});
    u.UpdateTime(dt);
    const systeme heavy = u.GetSystem(0), particle = u.GetSystem(1);
    EXPECT_EQ(FirstDifference(heavy, systeme(0, 0, 0, 0, M, 1)), "")
        << "a massless body must not move anything";
    ASSERT_TRUE(AllFinite(u));
    EXPECT_FLOAT_EQ(particle.GetVx(), float(-kG * M / (double(r) * r) * dt));
    EXPECT_EQ(particle.GetVy(), 0.0f);
}

TEST(GravityMends, EqualXKeepsThePullAlongY)
{
    const float separations[] = {1e7f,         1.0000001e7f, 1.0000002e7f, 3e6f,
                                 3.0000002e6f, 4.22e7f,      123456.7f,    98765432.0f};
    int overflowing = 0;
    for (float d : separations)
    {
        overflowing += QuotientOverflows(d);
        univers u = Of({systeme(5e6f, 0, 0, 0, 1e24f, 1), systeme(5e6f, d, 0, 0, 1e24f, 1)});
        u.UpdateTime(10);
        const systeme lower = u.GetSystem(0);
        EXPECT_GT(lower.GetVy(), 0.0f) << "d = " << d << ": the lower body is pulled up";
        // r2 is rounded to float, so even on the line the angle is off by up
        // to sqrt(2 * 2^-24) ~ 3.5e-4 rad; anything near the whole pull is a fault.
        EXPECT_LT(std::fabs(lower.GetVx()), 1e-3f * lower.GetVy()) << "d = " << d;
    }
    EXPECT_GT(overflowing, 0) << "no separation in the table exercises the rounding case";
}

TEST(Gravity, StartingUniverseStaysFiniteAndSymmetricForTenThousandSteps)
{
    univers u = Starting();
    double worstSpread = 0;
    for (int s = 0; s < 10000; ++s)
    {
        u.UpdateTime(150);
        ASSERT_TRUE(AllFinite(u)) << "step " << s;
        const systeme centre = u.GetSystem(0);
        double lo = 1e300, hi = 0;
        for (int i = 1; i <= 4; ++i)
        {
            const systeme b = u.GetSystem(i);
            const double d =
                std::hypot(double(b.GetX()) - centre.GetX(), double(b.GetY()) - centre.GetY());
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        worstSpread = std::max(worstSpread, (hi - lo) / lo);
    }
    EXPECT_LT(worstSpread, 0.01);
    EXPECT_EQ(u.GetAbsoluteTime(), 1.5e6f);
}

// A step that would carry a finite universe out of the float range is
// refused and undone bit for bit; any other step is UpdateTime's own.
TEST(RangeGuard, RefusesOnlyAStepThatLeavesTheRange)
{
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    auto two = [](systeme a, systeme b, float time = 0.0f) {
        univers u;
        u.AddSystem(a);
        u.AddSystem(b);
        u.SetAbsoluteTime(time);
        return u;
    };
    const systeme still(0, 0, 0, 0, 1, 1);
    struct Case
    {
        const char* name;
        univers start;
        float dt;
        bool accepted;
    };
    const Case cases[] = {
        {"ordinary step", testsupport::RandomCloud(7, 3), 150.0f, true},
        {"large but in range", two(still, systeme(3e38f, 0, 0, 1e36f, 1, 1)), 150.0f, true},
        {"x runs out", two(still, systeme(3e38f, 0, 1e36f, 0, 1, 1)), 150.0f, false},
        {"y runs out backwards", two(still, systeme(0, -3e38f, 0, -1e36f, 1, 1)), 150.0f, false},
        {"velocity runs out", two(still, systeme(1, 0, 0, 0, 1e20f, 1)), big, false},
        {"time runs out", two(still, still, big), 1e32f, false},
        {"already not finite: stepped as ever", two(still, systeme(inf, 0, 0, 0, 1, 1)), 150.0f,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        univers plain = c.start;
        plain.UpdateTime(c.dt);
        univers guarded = c.start;
        RangeGuard guard;
        EXPECT_EQ(guard.Step(guarded, c.dt), c.accepted);
        EXPECT_EQ(testsupport::FirstDifference(guarded, c.accepted ? plain : c.start), "");
        EXPECT_EQ(IsFinite(guarded), IsFinite(c.start));
    }
}

// Bodies at the edge of the range of numbers leave it at any Classic step,
// however small (the double-precision kinds can still take a small one);
// bodies that only a large step carries out do not, nor does a universe that
// is out of range already.
TEST(RangeGuard, TellsAUniverseThatLeavesTheRangeAtAnyStep)
{
    const float edge = 3.4e38f;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<systeme> bodies;
        bool classic;     // Classic leaves the range at any step
        bool doubleKinds; // Leapfrog and PEFRL do
    };
    const Case cases[] = {
        {"at the edge and moving outwards", {systeme(edge, 0, edge, 0, 1, 1)}, true, false},
        {"two at opposite edges",
         {systeme(edge, edge, edge, edge, 1, 1), systeme(-edge, -edge, -edge, -edge, 1, 1)},
         true,
         false},
        {"near the edge, slowly: only a large step leaves",
         {systeme(0, 0, 0, 0, 1, 1), systeme(3e38f, 0, 1e34f, 0, 1, 1)},
         false,
         false},
        {"ordinary",
         {systeme(0, 0, 0, 0, 5.98e24f, 6.4e6f), systeme(4e8f, 0, 0, 1000, 7e22f, 1)},
         false,
         false},
        {"out of range already", {systeme(inf, 0, 0, 0, 1, 1)}, false, false},
        {"empty", {}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const univers u = testsupport::UniverseOf(c.bodies);
        EXPECT_EQ(LeavesRangeAtAnyStep(u, IntegratorKind::Classic), c.classic);
        EXPECT_EQ(LeavesRangeAtAnyStep(u, IntegratorKind::Leapfrog), c.doubleKinds);
        EXPECT_EQ(LeavesRangeAtAnyStep(u, IntegratorKind::Pefrl), c.doubleKinds);
        // What it tells is what the guard does with the smallest step.
        univers stepped = u;
        RangeGuard guard;
        EXPECT_EQ(guard.Step(stepped, std::numeric_limits<float>::denorm_min()), !c.classic);
    }
}

// A refused step is taken back in the integrator too: its exact state and
// IAS15's memory are those before the step, so that the steps after it give
// the bits of a run that never tried it; after a step, and after resuming
// an exact state (which the bodies only round) without IAS15's memory.
TEST(RangeGuard, ARefusedStepLeavesTheIntegratorAsItWas)
{
    // A massless body that a step of 1000 s carries past the largest float.
    const univers start = testsupport::UniverseOf({systeme(0, 0, 0, -12.6f, 5.98e24f, 6.4e6f),
                                                   systeme(3.844e8f, 0, 0, 1022, 7.35e22f, 1),
                                                   systeme(1e38f, 0, 1.1e36f, 0, 0, 1)});
    PhaseState resumed;
    resumed.Load(start.GetBodies());
    resumed.x[1] += 1e-3; // m: below the float's rounding there
    resumed.vy[1] += 1e-7;
    ASSERT_TRUE(resumed.Matches(start.GetBodies()));
    for (const IntegratorKind kind :
         {IntegratorKind::Leapfrog, IntegratorKind::Pefrl, IntegratorKind::Ias15})
        for (const bool stepFirst : {true, false})
        {
            SCOPED_TRACE(std::string(IntegratorName(kind)) +
                         (stepFirst ? ", after a step" : ", resumed"));
            univers plain = start, guarded = start;
            Integrator straight(kind), tried(kind);
            for (auto [integrator, u] : {std::pair{&straight, &plain}, {&tried, &guarded}})
            {
                if (stepFirst)
                    integrator->Step(*u, 100.0f);
                else
                    integrator->Resume(*u, resumed, nullptr);
            }
            RangeGuard guard;
            EXPECT_FALSE(guard.Step(guarded, 1000.0f, tried));
            EXPECT_TRUE(tried.HoldsStateOf(guarded.GetBodies()));
            // The step after: one the body's speed allows.
            straight.Step(plain, 100.0f);
            EXPECT_TRUE(guard.Step(guarded, 100.0f, tried));
            EXPECT_EQ(testsupport::FirstDifference(guarded, plain), "");
            EXPECT_EQ(tried.GetState().vx, straight.GetState().vx);
            EXPECT_EQ(tried.GetState().x, straight.GetState().x);
            EXPECT_EQ(tried.GetIas15Memory().b, straight.GetIas15Memory().b);
        }
}

// Two bodies 1e-30 m apart: the pair's free-fall time (some 1e-52 s) is far
// below any step a float holds, and the double-precision kinds fling them out
// of range. The pair is named only where it is why the step was refused.
TEST(RangeGuard, NamesThePairThatNoStepCanFollow)
{
    const systeme earth(0, 0, 0, 0, 5.98e24f, 6.4e6f);
    const systeme moonOnEarth(1e-30f, 0, 0, 0, 7.35e22f, 1.7e6f);
    const systeme specks[] = {systeme(0, 0, 0, 0, 5.98e24f, 1e-40f),
                              systeme(0, 1e-30f, 0, 0, 7.35e22f, 1e-40f)};
    const systeme far(1e9f, 0, 0, 0, 1, 1);
    const systeme runaway(1e38f, 0, 1.1e36f, 0, 0, 1);
    struct Case
    {
        const char* name;
        std::vector<systeme> bodies;
        IntegratorKind kind;
        float dt;
        int first, second; // -1: no pair to blame
        bool touching;
    };
    const Case cases[] = {
        {"touching, Leapfrog", {earth, moonOnEarth}, IntegratorKind::Leapfrog, 150, 0, 1, true},
        {"touching, PEFRL, a step of 1e-30 s",
         {earth, moonOnEarth},
         IntegratorKind::Pefrl,
         1e-30f,
         0,
         1,
         true},
        {"touching, IAS15", {earth, moonOnEarth}, IntegratorKind::Ias15, 150, 0, 1, true},
        {"apart but closer than any step follows",
         {far, specks[0], specks[1]},
         IntegratorKind::Leapfrog,
         150,
         1,
         2,
         false},
        {"Classic steps the pair",
         {earth, moonOnEarth},
         IntegratorKind::Classic,
         150,
         -1,
         -1,
         false},
        {"massless pair",
         {systeme(0, 0, 0, 0, 0, 1), systeme(1e-30f, 0, 0, 0, 0, 1)},
         IntegratorKind::Leapfrog,
         150,
         -1,
         -1,
         false},
        {"a step too large, the pair far apart",
         {earth, runaway},
         IntegratorKind::Leapfrog,
         1000,
         -1,
         -1,
         false},
        {"Earth and Moon at their distance",
         {earth, systeme(3.844e8f, 0, 0, 1022, 7.35e22f, 1.7e6f)},
         IntegratorKind::Leapfrog,
         150,
         -1,
         -1,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const univers u = testsupport::UniverseOf(c.bodies);
        const std::optional<CrowdedPair> pair = PairNoStepCanFollow(u, c.kind, c.dt);
        if (c.first < 0)
        {
            EXPECT_FALSE(pair.has_value()) << pair->first << " and " << pair->second;
            continue;
        }
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(pair->first, c.first);
        EXPECT_EQ(pair->second, c.second);
        EXPECT_EQ(pair->distance, static_cast<double>(1e-30f));
        EXPECT_EQ(pair->touching, c.touching);
        // Blamed only where the step is refused indeed.
        univers stepped = u;
        Integrator integrator(c.kind);
        RangeGuard guard;
        EXPECT_FALSE(guard.Step(stepped, c.dt, integrator));
    }
}

TEST(RangeGuard, TellsTheCrowdedPairByNameAndNumber)
{
    univers u = testsupport::UniverseOf(
        {systeme(0, 0, 0, 0, 1, 1), systeme(0, 0, 0, 0, 1, 1), systeme(0, 0, 0, 0, 1, 1)});
    u.GetBodies().SetName(2, "Moon");
    EXPECT_EQ(CrowdedPairText(u, CrowdedPair{1, 2, 1e-30, true}, "1e-30 m"),
              "Objects 1 and 2 (Moon) nearly share a place (1e-30 m apart): no time step, "
              "however small, can follow them.");
}

// With merging on, bodies that touch and that no step can follow merge
// before the step, which is then taken; the report gives those merges and
// the ones after the step by the indices before it. Without merging, the
// step is refused and nothing changes.
TEST(Simulation, MergesTouchingBodiesThatNoStepCanFollowBeforeTheStep)
{
    const univers start = testsupport::UniverseOf({
        systeme(1e9f, 0, 0, 0, 1, 1e6f), systeme(0, 0, 0, 0, 5.98e24f, 6.4e6f),
        systeme(1e-30f, 0, 0, 0, 7.35e22f, 1.7e6f),
        systeme(1e9f + 3e6f, 0, -1e4f, 0, 1, 1e6f), // touches body 0 after a step of 150 s
    });
    Simulation sim;
    sim.GetUniverse() = start;
    sim.SetIntegratorKind(IntegratorKind::Leapfrog);
    sim.SetTimeStep(150.0f);
    EXPECT_TRUE(sim.Step().refused);
    EXPECT_EQ(testsupport::FirstDifference(sim.GetUniverse(), start), "");

    sim.SetMerging(true);
    EXPECT_TRUE(sim.Step(false).refused) << "merging held back";
    const StepReport report = sim.Step();
    ASSERT_FALSE(report.refused);
    ASSERT_EQ(report.merges.merges.size(), 2u);
    EXPECT_EQ(report.merges.merges[0].kept, 1);
    EXPECT_EQ(report.merges.merges[0].removed, 2);
    EXPECT_EQ(report.merges.merges[1].kept, 0);
    EXPECT_EQ(report.merges.merges[1].removed, 3);
    EXPECT_EQ(report.merges.indexAfter, (std::vector<int>{0, 1, 1, 0}));
    const univers& u = sim.GetUniverse();
    ASSERT_EQ(u.GetSystemNumber(), 2);
    EXPECT_EQ(u.GetAbsoluteTime(), 150.0f);
    EXPECT_EQ(u.GetSystem(1).GetMass(), 5.98e24f + 7.35e22f);
    EXPECT_TRUE(IsFinite(u));
}

// The clock and a launch preview may step universes on two threads at once;
// only one of them can share its step with the helper thread, and neither
// may change the other's bits.
TEST(Gravity, StepsOnTwoThreadsAtOnceGiveTheSameBits)
{
    const univers a0 = testsupport::RandomCloud(300, 11, 1e9f);
    const univers b0 = testsupport::RandomCloud(260, 12, 1e9f);
    constexpr int kSteps = 30;
    univers aAlone = a0, bAlone = b0;
    for (int s = 0; s < kSteps; ++s)
    {
        aAlone.UpdateTime(600);
        bAlone.UpdateTime(600);
    }
    univers a = a0, b = b0;
    std::thread other([&b] {
        for (int s = 0; s < kSteps; ++s)
            b.UpdateTime(600);
    });
    for (int s = 0; s < kSteps; ++s)
        a.UpdateTime(600);
    other.join();
    EXPECT_EQ(FirstDifference(a, aAlone), "");
    EXPECT_EQ(FirstDifference(b, bAlone), "");
}
