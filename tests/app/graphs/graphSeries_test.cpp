// The Graphs window's numbers: the energies, drift and distances it plots
// over a history, how it keeps them in step as the history changes, and its
// axes. No display needed.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "constants.h"
#include "graphAxis.h"
#include "graphSeries.h"
#include "integrator.h"
#include "support/modelSupport.h"
#include "univArray.h"
#include "universeEnergy.h"

namespace
{
using testsupport::UniverseOf;

/// A history as the view keeps it: snapshots and, beside each, its energy.
struct History
{
    univArray snapshots;
    std::deque<UniverseEnergy> energies;

    void Record(const univers& u)
    {
        snapshots.Add(u);
        energies.push_back(MeasureEnergy(u.GetBodies()));
    }
    void DropOldest()
    {
        snapshots.RemoveAt(0);
        energies.pop_front();
    }
    void DropNewest()
    {
        snapshots.RemoveAt(snapshots.GetCount() - 1);
        energies.pop_back();
    }
    void Clear()
    {
        snapshots.Clear();
        energies.clear();
    }
    bool Follow(GraphSeries& s, const GraphSeries::Reference& r) const
    {
        return s.Follow(snapshots, energies, r);
    }
};

bool SameBits(double a, double b)
{
    return testsupport::Bits(a) == testsupport::Bits(b);
}

// Earth and Moon on a circular orbit about their centre of mass: separation
// a (m), masses m1 and m2 (kg).
constexpr double kG = pelastrum::kGravitationalConstant;
constexpr double kM1 = 5.97e24, kM2 = 7.35e22, kA = 3.844e8;

univers CircularPair()
{
    const double v = std::sqrt(kG * (kM1 + kM2) / kA); // relative speed, m/s
    const double x1 = -kA * kM2 / (kM1 + kM2), x2 = kA * kM1 / (kM1 + kM2);
    const double v1 = -v * kM2 / (kM1 + kM2), v2 = v * kM1 / (kM1 + kM2);
    return UniverseOf({systeme(float(x1), 0.0f, 0.0f, float(v1), float(kM1), 6.4e6f),
                       systeme(float(x2), 0.0f, 0.0f, float(v2), float(kM2), 1.7e6f)});
}
} // namespace

// Over a third of an orbit, every point holds the analytic energies of a
// circular orbit: kinetic G m1 m2 / 2a, potential -G m1 m2 / a, total their
// sum; the separation stays a and the drift against the first state stays
// near 0.
TEST(GraphSeries, TwoBodyCircularOrbitHasTheAnalyticEnergies)
{
    univers u = CircularPair();
    Integrator pefrl(IntegratorKind::Pefrl);
    History h;
    for (int k = 0; k < 300; ++k)
    {
        pefrl.Step(u, 3000.0f); // 300 steps of 3000 s: 10.4 days of a 27.3-day orbit
        h.Record(u);
    }
    GraphSeries s;
    GraphSeries::Reference r;
    r.baseline = h.energies.front();
    r.body = 1;
    r.origin = ViewOrigin(0);
    ASSERT_TRUE(h.Follow(s, r));
    ASSERT_EQ(s.Count(), 300u);

    const double kinetic = kG * kM1 * kM2 / (2.0 * kA);
    for (std::size_t i = 0; i < s.Count(); ++i)
    {
        SCOPED_TRACE("point " + std::to_string(i));
        const GraphSeries::Point& p = s[i];
        EXPECT_EQ(p.time, 3000.0 * double(i + 1));
        EXPECT_NEAR(p.energy.kinetic / kinetic, 1.0, 2e-6);
        EXPECT_NEAR(p.energy.potential / (-2.0 * kinetic), 1.0, 2e-6);
        EXPECT_NEAR(p.energy.total / (-kinetic), 1.0, 5e-6);
        EXPECT_NEAR(p.distance / kA, 1.0, 1e-6);
        EXPECT_LT(std::fabs(p.drift), 5e-6);
    }
}

// A universe that does not change drifts by exactly nothing; one that never
// had two bodies with mass has no drift at all, as the status bar shows none.
TEST(GraphSeries, DriftIsZeroWhereNothingChangesAndAbsentWithoutAMassivePair)
{
    History still, lonely;
    for (int k = 0; k < 5; ++k)
    {
        still.Record(UniverseOf({systeme(0, 0, 0, 0, 1e24f, 1), systeme(1e8f, 0, 0, 0, 1e22f, 1)},
                                150.0f * float(k)));
        lonely.Record(UniverseOf({systeme(0, 0, 0, 0, 1e24f, 1), systeme(1e8f, 0, 5, 0, 0, 1)},
                                 150.0f * float(k)));
    }
    GraphSeries a, b;
    GraphSeries::Reference r;
    r.baseline = still.energies.front();
    still.Follow(a, r);
    r.baseline = lonely.energies.front();
    lonely.Follow(b, r);
    ASSERT_EQ(a.Count(), 5u);
    ASSERT_EQ(b.Count(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(SameBits(a[i].drift, 0.0)) << a[i].drift;
        EXPECT_TRUE(std::isnan(b[i].drift)) << b[i].drift;
        EXPECT_EQ(b[i].distance, 1e8); // body 1 from body 0
    }
}

// The distance follows the origin (a body or the centre of mass) and is
// absent where the snapshot has no such body.
TEST(GraphSeries, DistanceIsFromTheOriginAndAbsentForAMissingBody)
{
    History h;
    h.Record(UniverseOf({systeme(0, 0, 0, 0, 3e24f, 1), systeme(4e7f, 3e7f, 0, 0, 1e24f, 1),
                         systeme(-3e7f, 0, 0, 0, 0, 1)}));
    struct Case
    {
        const char* what;
        int body;
        ViewOrigin origin;
        double distance; // m; NaN for none
    };
    const Case cases[] = {
        {"body 1 from body 0", 1, ViewOrigin(0), 5e7},
        {"body 0 from body 2", 0, ViewOrigin(2), 3e7},
        {"body 2 from the centre of mass at (1e7, 7.5e6)", 2, ViewOrigin(0, true),
         std::hypot(4e7, 7.5e6)},
        {"a body past the last", 3, ViewOrigin(0), NAN},
        {"from an origin past the last", 1, ViewOrigin(5), NAN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GraphSeries s;
        GraphSeries::Reference r;
        r.body = c.body;
        r.origin = c.origin;
        h.Follow(s, r);
        ASSERT_EQ(s.Count(), 1u);
        if (std::isnan(c.distance))
            EXPECT_TRUE(std::isnan(s[0].distance)) << s[0].distance;
        else
            EXPECT_NEAR(s[0].distance, c.distance, c.distance * 1e-7);
    }
}

// Every way the view's history changes (a step, a step at the cap, Back,
// a restart, a Back followed by a different step) and every change of E0,
// body or origin leave the points exactly as a fresh series would work them
// out, while only the new or changed points are worked out.
TEST(GraphSeries, FollowsEveryChangeOfTheHistoryWorkingOutOnlyWhatChanged)
{
    History h;
    GraphSeries followed;
    GraphSeries::Reference r;
    univers u = CircularPair();
    Integrator step;
    auto Step = [&](float dt = 600.0f) {
        step.Step(u, dt);
        h.Record(u);
    };
    auto ExpectAsFresh = [&](const char* after, std::size_t worked) {
        SCOPED_TRACE(after);
        h.Follow(followed, r);
        EXPECT_EQ(followed.LastWorked(), worked);
        GraphSeries fresh;
        h.Follow(fresh, r);
        ASSERT_EQ(followed.Count(), h.snapshots.GetCount());
        ASSERT_EQ(followed.Count(), fresh.Count());
        for (std::size_t i = 0; i < fresh.Count(); ++i)
        {
            const GraphSeries::Point &a = followed[i], &b = fresh[i];
            EXPECT_TRUE(SameBits(a.time, b.time) && SameBits(a.energy.total, b.energy.total) &&
                        SameBits(a.drift, b.drift) && SameBits(a.distance, b.distance))
                << "point " << i;
        }
    };

    r.baseline = MeasureEnergy(u.GetBodies());
    for (int k = 0; k < 10; ++k)
        Step();
    ExpectAsFresh("ten steps", 10);
    Step();
    ExpectAsFresh("one more step", 1);
    ExpectAsFresh("nothing", 0);
    h.DropOldest(); // the cap: the oldest goes as the newest comes
    Step();
    ExpectAsFresh("a step at the cap", 1);
    h.DropNewest();
    h.DropNewest();
    ExpectAsFresh("Back twice", 0);
    h.DropNewest();
    u = h.snapshots[h.snapshots.GetCount() - 1];
    Step(300.0f);
    ExpectAsFresh("Back and a shorter step", 1);
    r.baseline = h.energies.back();
    ExpectAsFresh("a new E0", h.snapshots.GetCount());
    r.body = 0;
    ExpectAsFresh("another body", h.snapshots.GetCount());
    r.origin = ViewOrigin(1, true);
    ExpectAsFresh("the centre of mass", h.snapshots.GetCount());
    h.Clear();
    ExpectAsFresh("New", 0);
    u = CircularPair();
    Step();
    Step();
    ExpectAsFresh("steps after New", 2);
}

// Ticks at 1, 2 or 5 times a power of ten around the data, powers of ten
// pulled into the title, log axes on whole decades.
TEST(GraphAxis, LinearTicksAreRoundAndCoverTheData)
{
    struct Case
    {
        double lo, hi;
        std::vector<double> ticks;
        int exponent;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0.0, 7.3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {-0.3,
         0.25,
         {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3},
         0,
         {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
        {-5.1e33,
         -2.2e33,
         {-5.5e33, -5e33, -4.5e33, -4e33, -3.5e33, -3e33, -2.5e33, -2e33},
         33,
         {"-5.5", "-5.0", "-4.5", "-4.0", "-3.5", "-3.0", "-2.5", "-2.0"}},
        {1.5e11,
         1.5e11,
         {1.4e11, 1.45e11, 1.5e11, 1.55e11, 1.6e11},
         11,
         {"1.40", "1.45", "1.50", "1.55", "1.60"}},
        {0.0, 0.0, {-1, -0.5, 0, 0.5, 1}, 0, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},
        {NAN, 3.0, {0, 0.2, 0.4, 0.6, 0.8, 1}, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {2.0,
         2.0 + 1e-15,
         {1.9, 1.95, 2.0, 2.05, 2.1},
         0,
         {"1.90", "1.95", "2.00", "2.05", "2.10"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
        const GraphAxis a = GraphAxis::Linear(c.lo, c.hi);
        ASSERT_EQ(a.Ticks().size(), c.ticks.size());
        for (std::size_t k = 0; k < c.ticks.size(); ++k)
        {
            EXPECT_NEAR(a.Ticks()[k], c.ticks[k],
                        1e-9 * std::fabs(c.ticks.back() - c.ticks.front()));
            EXPECT_EQ(a.Label(a.Ticks()[k]).utf8_string(), c.labels[k]);
        }
        EXPECT_EQ(a.Exponent(), c.exponent);
        EXPECT_EQ(a.Low(), a.Ticks().front());
        EXPECT_EQ(a.High(), a.Ticks().back());
        if (std::isfinite(c.lo))
        {
            EXPECT_GE(a.Fraction(c.lo), 0.0);
            EXPECT_LE(a.Fraction(c.hi), 1.0);
        }
    }
    // Beyond the range of the doubles: 0 to 1 rather than no axis.
    EXPECT_EQ(GraphAxis::Linear(-1.7e308, 1.7e308).Ticks().size(), 6u);
    // Times are never scaled (100,020,000 s reads as it is), and the time
    // axis runs from the first point to the last, its ticks inside.
    EXPECT_EQ(GraphAxis::Linear(1.0001e8, 1.0004e8, false).Exponent(), 0);
    const GraphAxis t = GraphAxis::Linear(150.0, 150150.0, false, true);
    EXPECT_EQ(t.Ticks(), (std::vector<double>{50000.0, 100000.0, 150000.0}));
    EXPECT_EQ(t.Low(), 150.0);
    EXPECT_EQ(t.High(), 150150.0);
    EXPECT_EQ(t.Label(100000.0).utf8_string(), "100000");
}

TEST(GraphAxis, LogAxesOnDecadesWhenTheValuesSpanThem)
{
    const GraphAxis a = GraphAxis::Log(3e-7, 2e-3);
    EXPECT_EQ(a.Ticks(), (std::vector<double>{1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}));
    EXPECT_EQ(a.Label(1e-5).utf8_string(), "10\u207B\u2075");
    EXPECT_EQ(a.Label(1e-2).utf8_string(), "10\u207B\u00B2");
    EXPECT_EQ(GraphAxis::PowerOfTen(33).utf8_string(), "10\u00B3\u00B3");
    EXPECT_EQ(GraphAxis::PowerOfTen(10).utf8_string(), "10\u00B9\u2070");
    EXPECT_NEAR(a.Fraction(1e-6), 0.2, 1e-12);
    EXPECT_TRUE(std::isnan(a.Fraction(0.0)));
    // Twenty decades: a tick every third, still on whole multiples.
    EXPECT_EQ(GraphAxis::Log(1e-19, 1.0).Ticks().size(), 8u);
    EXPECT_EQ(GraphAxis::Log(5.0, 5.0).Ticks(), (std::vector<double>{1.0, 10.0}));

    struct Case
    {
        const char* what;
        std::vector<double> values;
        int sign;
    };
    const Case cases[] = {
        {"growing drift", {1e-7, 3e-6, 2e-4, NAN}, 1},
        {"shrinking negative drift", {-1e-3, -2e-6}, -1},
        {"less than a factor 100", {1e-6, 9e-5}, 0},
        {"both signs", {-1e-7, 1e-3}, 0},
        {"an exact zero", {0.0, 1e-3, 1e-7}, 0},
        {"no finite value", {NAN, INFINITY}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphAxis::LogScaleSign(c.values), c.sign) << c.what;
}

TEST(GraphAxis, TimeReadsInSecondsDaysOrYearsBySpan)
{
    struct Case
    {
        double span;
        const char* unit;
    };
    const Case cases[] = {{0.0, "s"},      {150000.0, "s"}, {172799.0, "s"},
                          {172800.0, "d"}, {6.3e7, "d"},    {2 * 365.25 * 86400.0, "yr"},
                          {-3e8, "yr"}};
    for (const Case& c : cases)
        EXPECT_STREQ(GraphAxis::TimeUnit(c.span).name, c.unit) << c.span;
}
