// The drift the Graphs window plots, measured against each recorded state's
// own E0 as the session keeps it.

#include <gtest/gtest.h>

#include <vector>

#include "graphSeries.h"
#include "session.h"
#include "support/modelSupport.h"

// With each recorded state's own E0, a new E0 (an integrator switch, an
// edit) starts a new segment and never re-bases the points already there;
// Back keeps the points before it bit for bit.
TEST(GraphSeries, PointsKeepTheE0OfTheirStateThroughSwitchesAndBack)
{
    Session s(testsupport::UniverseOf({systeme(0, 0, 0, -12.6f, 5.98e24f, 6.4e6f),
                                       systeme(3.844e8f, 0, 0, 1022.0f, 7.35e22f, 1.7e6f)}));
    for (int i = 0; i < 5; ++i)
        s.GetClock().Tick();
    s.Apply(Change::Integrator(IntegratorKind::Pefrl));
    for (int i = 0; i < 5; ++i)
        s.GetClock().Tick();
    GraphSeries series;
    const auto& h = s.GetHistory();
    GraphSeries::Reference ref;
    series.Follow(h.GetSnapshots(), h.GetEnergies(), h.GetBaselines(), ref);
    ASSERT_EQ(series.Count(), 10u);
    std::vector<double> before;
    for (std::size_t i = 0; i < series.Count(); ++i)
    {
        before.push_back(series[i].drift);
        EXPECT_EQ(series[i].segmentStart, i == 5) << i;
    }
    // Each point against the E0 of its own state.
    for (std::size_t i = 0; i < series.Count(); ++i)
        EXPECT_EQ(series[i].drift, EnergyDrift(h.GetBaselines()[i], h.GetEnergies()[i])) << i;

    s.Apply(Change::Back(1));
    s.Apply(Change::Integrator(IntegratorKind::Leapfrog)); // a third E0
    s.GetClock().Tick();
    series.Follow(h.GetSnapshots(), h.GetEnergies(), h.GetBaselines(), ref);
    ASSERT_EQ(series.Count(), 10u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(testsupport::Bits(series[i].drift), testsupport::Bits(before[i])) << i;
    EXPECT_TRUE(series[9].segmentStart);
}
