// The recorded states the trails and the Graphs window are drawn from.

#include <gtest/gtest.h>

#include "history.h"
#include "startingUniverse.h"
#include "support/modelSupport.h"

using testsupport::FirstDifference;

namespace
{
univers Starting()
{
    univers u;
    AddStartingBodies(u);
    return u;
}

// A baseline told apart by its total alone.
UniverseEnergy Baseline(double total)
{
    UniverseEnergy e;
    e.total = total;
    return e;
}
} // namespace

TEST(History, Keeps1001StatesOldestFirstWithTheirEnergyAndBaseline)
{
    History h;
    univers u = Starting();
    auto expectFrom = [&](int first) {
        ASSERT_EQ(h.GetCount(), 1001u);
        ASSERT_EQ(h.GetEnergies().size(), 1001u);
        ASSERT_EQ(h.GetBaselines().size(), 1001u);
        for (std::size_t k = 0; k < h.GetCount(); ++k)
        {
            ASSERT_EQ(h.GetSnapshots()[k].GetAbsoluteTime(), float(first) + float(k)) << k;
            ASSERT_EQ(h.GetBaselines()[k].total, double(first) + double(k)) << k;
        }
    };
    for (int i = 0; i < 1001; ++i)
    {
        u.SetAbsoluteTime(float(i));
        h.Record(u, Baseline(i));
    }
    expectFrom(0);
    // Running on at the cap, round the ring storage several times.
    for (int i = 1001; i < 3500; ++i)
    {
        u.SetAbsoluteTime(float(i));
        h.Record(u, Baseline(i));
    }
    expectFrom(2499);
}

TEST(History, StatesAreDeepCopiesWithTheEnergyOfTheirMoment)
{
    History h;
    univers u = Starting();
    const univers first = u;
    h.Record(u, Baseline(1));
    for (int i = 0; i < 3; ++i)
        u.UpdateTime(150.0f);
    h.Record(u, Baseline(1));
    ASSERT_EQ(h.GetCount(), 2u);
    EXPECT_EQ(FirstDifference(h.GetSnapshots()[0], first), "");
    EXPECT_EQ(FirstDifference(h.GetSnapshots()[1], u), "");
    EXPECT_EQ(h.GetEnergies()[0].total, MeasureEnergy(first.GetBodies()).total);
    EXPECT_EQ(h.GetEnergies()[1].total, MeasureEnergy(u.GetBodies()).total);
    EXPECT_NE(h.GetEnergies()[0].kinetic, h.GetEnergies()[1].kinetic);

    // States of many bodies reuse storage at the cap; reused ones stay exact.
    const univers cloud = testsupport::RandomCloud(200, 3);
    for (int i = 0; i < 1005; ++i)
        h.Record(cloud, Baseline(2));
    const univers smaller = testsupport::RandomCloud(50, 4);
    h.Record(smaller, Baseline(3));
    EXPECT_EQ(FirstDifference(h.GetSnapshots()[h.GetCount() - 1], smaller), "");
    EXPECT_EQ(FirstDifference(h.GetSnapshots()[h.GetCount() - 2], cloud), "");
}

TEST(History, DropNewestAndClearKeepTheThreeSequencesInStep)
{
    History h;
    h.DropNewest(); // empty: nothing happens
    h.Clear();
    EXPECT_EQ(h.GetCount(), 0u);
    univers u = Starting();
    for (int i = 0; i < 5; ++i)
    {
        u.SetAbsoluteTime(float(i));
        h.Record(u, Baseline(i));
    }
    h.DropNewest();
    h.DropNewest();
    ASSERT_EQ(h.GetCount(), 3u);
    EXPECT_EQ(h.GetEnergies().size(), 3u);
    ASSERT_EQ(h.GetBaselines().size(), 3u);
    EXPECT_EQ(h.GetSnapshots()[2].GetAbsoluteTime(), 2.0f);
    EXPECT_EQ(h.GetBaselines()[2].total, 2.0);
    h.Clear();
    EXPECT_EQ(h.GetCount(), 0u);
    EXPECT_TRUE(h.GetEnergies().empty());
    EXPECT_TRUE(h.GetBaselines().empty());
}

// The budget bounds the bytes of bodies held: a universe too large for 1001
// states keeps as many as fit, oldest dropped first, and always the newest.
TEST(History, TheByteBudgetBoundsTheStatesKept)
{
    const univers cloud = testsupport::RandomCloud(100, 5); // 3600 bytes of bodies
    const std::size_t each = History::SnapshotBytes(cloud);
    ASSERT_EQ(each, 100 * sizeof(systeme));

    struct Case
    {
        std::size_t budget;
        std::size_t kept;
    };
    const Case cases[] = {
        {1001 * each, 1001},    // exactly the usual number fits
        {100 * each + 1, 100},  // a byte over 100 states does not make 101
        {7 * each, 7},          //
        {each - 1, 1},          // one state larger than the budget: the newest stays
        {0, 1},                 //
        {std::size_t(-1), 1001} // no budget to speak of: the cap holds
    };
    for (const Case& c : cases)
    {
        History h;
        h.SetByteBudget(c.budget);
        EXPECT_EQ(h.CapacityFor(cloud), c.kept) << c.budget;
        univers u = cloud;
        for (int i = 0; i < 1200; ++i)
        {
            u.SetAbsoluteTime(float(i));
            h.Record(u, Baseline(i));
        }
        ASSERT_EQ(h.GetCount(), c.kept) << c.budget;
        ASSERT_EQ(h.GetEnergies().size(), c.kept);
        ASSERT_EQ(h.GetBaselines().size(), c.kept);
        // The newest states, in order.
        for (std::size_t k = 0; k < c.kept; ++k)
            ASSERT_EQ(h.GetSnapshots()[k].GetAbsoluteTime(), float(1200 - c.kept + k)) << c.budget;
    }
}

TEST(History, StatesOfDifferentSizesAreCountedEachByItsOwnBytes)
{
    const univers small = testsupport::RandomCloud(10, 6);
    const univers large = testsupport::RandomCloud(100, 7);
    History h;
    h.SetByteBudget(20 * History::SnapshotBytes(small)); // two large states, or twenty small
    for (int i = 0; i < 20; ++i)
        h.Record(small, Baseline(i));
    EXPECT_EQ(h.GetCount(), 20u);
    // A large state makes room for itself: ten small ones go.
    h.Record(large, Baseline(20));
    EXPECT_EQ(h.GetCount(), 11u);
    h.Record(large, Baseline(21));
    ASSERT_EQ(h.GetCount(), 2u);
    // Back: the newest goes, and its bytes with it, so the small ones fit again.
    h.DropNewest();
    for (int i = 0; i < 10; ++i)
        h.Record(small, Baseline(30 + i));
    EXPECT_EQ(h.GetCount(), 11u);
    EXPECT_EQ(h.GetBaselines().front().total, 20.0);
    // A smaller budget takes effect at the next state; Clear gives all back.
    h.SetByteBudget(3 * History::SnapshotBytes(small));
    h.Record(small, Baseline(40));
    EXPECT_EQ(h.GetCount(), 3u);
    h.Clear();
    for (int i = 0; i < 3; ++i)
        h.Record(small, Baseline(i));
    EXPECT_EQ(h.GetCount(), 3u);
}
