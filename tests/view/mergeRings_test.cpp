// Where bodies merged: a ring at the merged body's place, seen from the
// origin of that moment, that grows, fades to white and goes.

#include <gtest/gtest.h>

#include "mergeRings.h"

namespace
{
TEST(MergeRings, MarkTheMergedBodysPlaceGrowFadeAndGo)
{
    univers after;
    after.AddSystem(systeme(100.0f, 50.0f, 0, 0, 1e20f, 2e6f)); // the origin
    systeme merged(4.1e7f, -2e7f, 0, 0, 3e20f, 1e6f);
    merged.SetRGB(200, 40, 0);
    after.AddSystem(merged);
    MergeReport report;
    report.merges = {{1, 3}};            // body 3 went into body 1...
    report.indexAfter = {0, 1, 2, 1, 2}; // ...and 4 became 2, though the table has two
    MergeRings rings;
    rings.Add(after, report, ViewOrigin(0, false));
    ASSERT_EQ(rings.Rings().size(), 1u);
    const MergeRing& r = rings.Rings()[0];
    EXPECT_DOUBLE_EQ(r.dx, 4.1e7 - 100.0);
    EXPECT_DOUBLE_EQ(r.dy, -2e7 - 50.0);
    EXPECT_EQ(r.red, 200);

    // Just outside the disc (at least 3 px), growing each frame; the colour
    // fades toward white.
    const float zoom = 2e-6f; // the merged body's disc is trunc(2) -> 3 px
    EXPECT_DOUBLE_EQ(MergeRings::RadiusPx(r, zoom), 3.0 + 4.0);
    unsigned char first[3];
    MergeRings::ColourAt(r, first);
    EXPECT_EQ(first[0], 200);
    EXPECT_EQ(first[2], 0);
    for (int frame = 1; frame < MergeRings::kFrames; ++frame)
    {
        const double before = MergeRings::RadiusPx(rings.Rings()[0], zoom);
        unsigned char was[3];
        MergeRings::ColourAt(rings.Rings()[0], was);
        ASSERT_TRUE(rings.Advance());
        EXPECT_EQ(MergeRings::RadiusPx(rings.Rings()[0], zoom), before + MergeRings::kGrowthPx);
        unsigned char now[3];
        MergeRings::ColourAt(rings.Rings()[0], now);
        EXPECT_GE(now[1], was[1]);
        EXPECT_GT(now[2], was[2]);
    }
    EXPECT_FALSE(rings.Advance()) << "gone after its last frame";
    EXPECT_TRUE(rings.Rings().empty());

    // A merge whose body is not in the universe after it marks nothing.
    MergeReport stale;
    stale.merges = {{5, 6}};
    rings.Add(after, stale, ViewOrigin(0, false));
    EXPECT_TRUE(rings.Rings().empty());
}
} // namespace
