// The clock's period and the history's cap: the program's constants unless
// a test sets others, which go when the test is done; and the history keeps
// the cap in force.

#include <gtest/gtest.h>

#include "constants.h"
#include "history.h"
#include "startingUniverse.h"
#include "support/tuningSupport.h"
#include "testTuning.h"

using testsupport::TunedClockPeriod;
using testsupport::TunedHistoryCap;

TEST(TestTuning, TheProgramsConstantsUnlessATestSetsOthers)
{
    // What the program runs with: a tick every 150 ms, 1001 states kept.
    EXPECT_EQ(pelastrum::ClockPeriodMs(), 150);
    EXPECT_EQ(pelastrum::HistoryCap(), 1001u);
    EXPECT_EQ(TunedClockPeriod::Scaled(60), 60);
    {
        const TunedClockPeriod period(15);
        const TunedHistoryCap cap(7);
        EXPECT_EQ(pelastrum::ClockPeriodMs(), 15);
        EXPECT_EQ(pelastrum::HistoryCap(), 7u);
        // A wait lets as many ticks go by as it did at 150 ms.
        EXPECT_EQ(TunedClockPeriod::Scaled(60), 6);
        EXPECT_EQ(TunedClockPeriod::Scaled(5), 1) << "a wait stays a wait";
        EXPECT_EQ(TunedClockPeriod::Scaled(0), 0);
    }
    EXPECT_EQ(pelastrum::ClockPeriodMs(), pelastrum::kClockPeriodMs);
    EXPECT_EQ(pelastrum::HistoryCap(), pelastrum::kHistoryCap);
}

TEST(TestTuning, TheHistoryKeepsTheCapInForce)
{
    const TunedHistoryCap cap(3);
    History h;
    univers u;
    AddStartingBodies(u);
    EXPECT_EQ(h.CapacityFor(u), 3u);
    for (int i = 0; i < 5; ++i)
    {
        u.SetAbsoluteTime(float(i));
        h.Record(u, UniverseEnergy());
    }
    ASSERT_EQ(h.GetCount(), 3u);
    EXPECT_EQ(h.GetSnapshots()[0].GetAbsoluteTime(), 2.0f) << "the oldest went first";
    EXPECT_EQ(h.GetSnapshots()[2].GetAbsoluteTime(), 4.0f);
}
