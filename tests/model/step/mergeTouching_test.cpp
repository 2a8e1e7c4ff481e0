/*
 * Drives MergeTouching on small tables of bodies and checks both what it leaves in the table and
 * the MergeReport it returns. The table is changed in place, while the report ties the old
 * numbering to the new: merges are given in the numbers before the call, refused pairs in the
 * numbers after it, and indexAfter leads from one to the other. Further tests hand reports on to
 * RefusedMergeNotices, which remembers what it has told, and pass pairs by name to be merged at a
 * distance. The arguments of a body are x, y, vx, vy, mass and radius.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mergeTouching.h"
#include "support/modelSupport.h"

namespace
{
// Takes the body by value, so a temporary can be painted inside an initializer list and handed on
// as the result.
systeme Coloured(systeme b, unsigned char r, unsigned char g, unsigned char bl)
{
    b.SetRGB(r, g, bl);
    return b;
}

// Adds in list order, so a body's place in the list is the index that the reports speak of.
systemeTab TableOf(std::initializer_list<systeme> bodies)
{
    systemeTab t;
    for (const systeme& b : bodies)
        t.Add(b);
    return t;
}
} // namespace

TEST(MergeTouching, HeadOnPairBecomesOneBodyAtTheCentreOfMass)
{
    // 3 kg at x = 0 moving right, 1 kg at x = 4 moving left; radii 2 + 2 = 4.
    systemeTab t = TableOf({Coloured(systeme(0, 0, 2, 0, 3, 2), 10, 20, 30),
                            Coloured(systeme(4, 0, -6, 0, 1, 2), 40, 50, 60)});
    const MergeReport report = MergeTouching(t);
    ASSERT_EQ(t.GetCount(), 1u);
    ASSERT_EQ(report.merges.size(), 1u);
    // The lower index survives as the place of the merged body, and the higher one is taken out of
    // the table.
    EXPECT_EQ(report.merges[0].kept, 0);
    EXPECT_EQ(report.merges[0].removed, 1);
    const systeme m = t[0];
    EXPECT_EQ(m.GetMass(), 4.0f);
    EXPECT_EQ(m.GetX(), 1.0f);   // (3 * 0 + 1 * 4) / 4
    EXPECT_EQ(m.GetVx(), 0.0f);  // (3 * 2 - 1 * 6) / 4
    EXPECT_EQ(m.GetOVx(), 0.0f); // a new body: its old velocity is its velocity
    // Volumes add up, not radii: 2^3 + 2^3 = 16, so the radius is the cube root of 16, about 2.52,
    // and not 4.
    EXPECT_FLOAT_EQ(m.GetRadius(), std::cbrt(16.0f));
    EXPECT_EQ(m.GetRed(), 10); // the heavier one's colour
}

TEST(MergeTouching, MassAndMomentumAreConservedToRounding)
{
    // The centres lie about 2.24e6 m apart, well inside the 8.1e6 m that the radii add up to, so
    // the two touch.
    systemeTab t = TableOf({systeme(1e7f, -3e6f, 1234.5f, -77.25f, 5.972e24f, 6.4e6f),
                            systeme(1.2e7f, -2e6f, -1022.0f, 3.5f, 7.35e22f, 1.7e6f)});
    // The expected sums are formed in double, because a float holds only some seven digits and
    // would bring its own rounding into the comparison. The tolerances, 1e-6 of the momentum and
    // 1e-7 of the mass, leave room for results stored as floats.
    const double px = 5.972e24 * 1234.5 + double(7.35e22f) * -1022.0;
    const double mass = double(5.972e24f) + double(7.35e22f);
    MergeTouching(t);
    ASSERT_EQ(t.GetCount(), 1u);
    EXPECT_FLOAT_EQ(t[0].GetMass(), 5.972e24f + 7.35e22f);
    EXPECT_NEAR(double(t[0].GetMass()) * t[0].GetVx(), px, std::abs(px) * 1e-6);
    EXPECT_NEAR(t[0].GetMass(), mass, mass * 1e-7);
}

// One case: bodies, and what is left of them.
struct MergeCase
{
    const char* name;
    std::vector<systeme> bodies;
    std::vector<float> massesAfter;
    // For each body before the call, its index afterwards. A body that was merged away has the
    // index of the one it went into, so {0, 1, 0, 2} says that body 2 went into body 0 and body 3
    // moved down to 2.
    std::vector<int> indexAfter;
};

// Touching includes equality: centres 2 apart with radii 1 + 1 merge, centres 2.5 apart do not. In
// the chain the outer bodies are 3 apart and do not touch each other, yet all end as one: merging
// the first two gives a body at x = 1 with radius 1.26, which reaches the third at x = 3. The
// place kept is the lower index even when the other body is heavier, as with masses 1 and 1000.
TEST(MergeTouching, WhoMergesWithWhom)
{
    // Two bodies at the same infinite x have no usable distance, since inf - inf is NaN and
    // comparisons of order with NaN are false.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<MergeCase> cases = {
        {"apart: nothing happens",
         {systeme(0, 0, 0, 0, 1, 1), systeme(2.5f, 0, 0, 0, 2, 1)},
         {1, 2},
         {0, 1}},
        {"exactly touching merges",
         {systeme(0, 0, 0, 0, 1, 1), systeme(0, 2, 0, 0, 2, 1)},
         {3},
         {0, 0}},
        {"a chain of three ends as one body",
         {systeme(0, 0, 0, 0, 1, 1), systeme(1.5f, 0, 0, 0, 2, 1), systeme(3.0f, 0, 0, 0, 4, 1)},
         {7},
         {0, 0, 0}},
        {"the last body goes into an earlier one, others renumber",
         {systeme(0, 0, 0, 0, 1, 1), systeme(100, 0, 0, 0, 2, 1), systeme(0.5f, 0, 0, 0, 4, 1),
          systeme(200, 0, 0, 0, 8, 1)},
         {5, 2, 8},
         {0, 1, 0, 2}},
        {"massless bodies merge and keep the summed mass",
         {systeme(0, 0, 0, 0, 0, 1), systeme(1, 0, 0, 0, 0, 1)},
         {0},
         {0, 0}},
        {"a body out of range touches nothing",
         {systeme(inf, 0, 0, 0, 1, 1), systeme(inf, 0, 0, 0, 1, 1), systeme(0, 0, 0, 0, 1, 1)},
         {1, 1, 1},
         {0, 1, 2}},
        {"a large body swallows a small one inside it",
         {systeme(0, 0, 0, 0, 1, 0.1f), systeme(5, 0, 0, 0, 1000, 10)},
         {1001},
         {0, 0}},
    };
    for (const MergeCase& c : cases)
    {
        systemeTab t;
        for (const systeme& b : c.bodies)
            t.Add(b);
        const MergeReport report = MergeTouching(t);
        // Must be an ASSERT: the loop below indexes massesAfter by the table's count, so unequal
        // sizes would read past its end.
        ASSERT_EQ(t.GetCount(), c.massesAfter.size()) << c.name;
        for (std::size_t i = 0; i < t.GetCount(); ++i)
            EXPECT_EQ(t[i].GetMass(), c.massesAfter[i]) << c.name << ", body " << i;
        EXPECT_EQ(report.indexAfter, c.indexAfter) << c.name;
    }
}

TEST(MergeTouching, ZeroTotalMassTakesPlainMeansAndEqualMassesTheLowerColour)
{
    // Masses 5 and -5 sum to 0, so a mean weighted by mass would divide by zero. The plain means
    // are x = (0 + 1) / 2 = 0.5 and vx = (2 + 4) / 2 = 3. The second pair, 3 kg each, has no
    // heavier body, and the colour comes from the lower index.
    systemeTab t = TableOf({Coloured(systeme(0, 0, 2, 0, 5, 1), 1, 1, 1),
                            Coloured(systeme(1, 0, 4, 0, -5, 1), 2, 2, 2),
                            Coloured(systeme(50, 0, 0, 0, 3, 1), 3, 3, 3),
                            Coloured(systeme(51, 0, 0, 0, 3, 1), 4, 4, 4)});
    const MergeReport report = MergeTouching(t);
    ASSERT_EQ(t.GetCount(), 2u);
    EXPECT_EQ(t[0].GetX(), 0.5f);
    EXPECT_EQ(t[0].GetVx(), 3.0f);
    EXPECT_EQ(t[0].GetMass(), 0.0f);
    EXPECT_EQ(t[1].GetRed(), 3);
    // Reported in the numbering before the merges.
    ASSERT_EQ(report.merges.size(), 2u);
    EXPECT_EQ(report.merges[1].kept, 2);
    EXPECT_EQ(report.merges[1].removed, 3);
    // Follow turns an old index into the new one: body 3 went into body 2, which moved down to 1
    // when body 1 disappeared. An index the table never had, such as 7, comes back unchanged.
    EXPECT_EQ(report.Follow(3), 1);
    EXPECT_EQ(report.Follow(7), 7);
}

TEST(MergeTouching, ManyBodiesInOnePlaceBecomeOne)
{
    systemeTab t;
    // The x values run from 0 to 6 and the radii are 10, so every pair touches from the start and
    // 999 merges are needed to leave one body.
    for (int i = 0; i < 1000; ++i)
        t.Add(systeme(static_cast<float>(i % 7), 0, 0, 0, 1, 10));
    const MergeReport report = MergeTouching(t);
    ASSERT_EQ(t.GetCount(), 1u);
    EXPECT_EQ(t[0].GetMass(), 1000.0f);
    EXPECT_EQ(report.merges.size(), 999u);
    // The cube root of 1000 * 10^3 is 100; the tolerance allows for float rounding.
    EXPECT_NEAR(t[0].GetRadius(), 100.0f, 1e-3f); // 1000 volumes of radius 10
}

// A pair whose merged body would not be finite as a float stays apart, is
// reported once per call by the numbers after it, and never turns into NaN.
TEST(MergeTouching, PairsBeyondTheRangeOfNumbersStayApart)
{
    using Pair = MergeReport::Pair;
    struct Case
    {
        const char* name;
        std::vector<systeme> bodies;
        std::vector<float> massesAfter;
        // Pairs in the numbering after the call, lower index first.
        std::vector<std::pair<int, int>> refused;
    };
    // Just under the largest float, about 3.403e38, so one such mass is finite and the sum of two
    // is not.
    const float heavy = 3.4e38f;
    // Each case overflows in another quantity. Two radii of 3e38 give 3e38 times the cube root of
    // 2, about 3.78e38. Masses 10 and -9 sum to 1, which puts the centre at 10 * 3e38 - 9 * 2.9e38
    // = 3.9e38, far outside both bodies. In the last case heavy + 1 rounds back to heavy, so the
    // mass compares equal although the light body was absorbed.
    const std::vector<Case> cases = {
        {"three of the largest mass, 1 m apart",
         {systeme(0, 0, 0, 0, heavy, 1), systeme(1, 0, 0, 0, heavy, 1),
          systeme(2, 0, 0, 0, heavy, 1)},
         {heavy, heavy, heavy},
         {{0, 1}, {0, 2}, {1, 2}}},
        {"two of the largest radius",
         {systeme(0, 0, 0, 0, 1, 3e38f), systeme(1, 0, 0, 0, 1, 3e38f)},
         {1, 1},
         {{0, 1}}},
        {"a centre of mass past the largest float (masses of both signs)",
         {systeme(3e38f, 0, 0, 0, 10, 1e37f), systeme(2.9e38f, 0, 0, 0, -9, 1e37f)},
         {10, -9},
         {{0, 1}}},
        {"a light body still merges; the refused pair is named after it",
         {systeme(0, 0, 0, 0, heavy, 1), systeme(0.5f, 0, 0, 0, 1, 0.1f),
          systeme(1.5f, 0, 0, 0, heavy, 1)},
         {heavy, heavy},
         {{0, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        systemeTab t;
        for (const systeme& b : c.bodies)
            t.Add(b);
        const MergeReport report = MergeTouching(t);
        ASSERT_EQ(t.GetCount(), c.massesAfter.size());
        for (std::size_t i = 0; i < t.GetCount(); ++i)
        {
            EXPECT_EQ(t[i].GetMass(), c.massesAfter[i]) << "body " << i;
            // A refused merge must leave no half-computed value behind, so every stored quantity
            // is checked and not just the mass.
            for (float v : {t[i].GetX(), t[i].GetY(), t[i].GetVx(), t[i].GetVy(), t[i].GetRadius()})
                EXPECT_TRUE(std::isfinite(v)) << "body " << i;
        }
        // Copied into std::pair, whose vectors compare with a plain EXPECT_EQ, order included.
        std::vector<std::pair<int, int>> refused;
        for (const Pair& p : report.refused)
            refused.emplace_back(p.kept, p.removed);
        EXPECT_EQ(refused, c.refused);
    }
}

// Each refused pair is told once, also after other bodies merged and the
// pair's numbers changed, until Clear.
TEST(MergeTouching, EachRefusedPairIsToldOnce)
{
    const float heavy = 3.4e38f;
    // Bodies 1 and 3 are too heavy to merge; body 2 drifts onto body 0 later.
    systemeTab t;
    // Bodies 0 and 2 start 10 apart with radii of 1, so the first two calls merge nothing and
    // refuse only the heavy pair.
    t.Add(systeme(100, 0, 0, 0, 1, 1));
    t.Add(systeme(0, 0, 0, 0, heavy, 1));
    t.Add(systeme(110, 0, 0, 0, 1, 1));
    t.Add(systeme(1, 0, 0, 0, heavy, 1));
    RefusedMergeNotices notices;
    EXPECT_EQ(notices.Tell(MergeTouching(t)),
              std::vector<std::string>{"Objects 1 and 3 are too heavy or too large to merge"});
    EXPECT_EQ(notices.Tell(MergeTouching(t)), std::vector<std::string>{});
    t[2].SetX(101); // now touches body 0: they merge, and 1 and 3 become 1 and 2
    // The report is kept in a variable because it is both checked and told. A second call would
    // find the merge already done and report no renumbering.
    const MergeReport merged = MergeTouching(t);
    ASSERT_EQ(merged.merges.size(), 1u);
    ASSERT_EQ(merged.refused.size(), 1u);
    EXPECT_EQ(merged.refused[0].kept, 1);
    EXPECT_EQ(merged.refused[0].removed, 2);
    // The pair told as 1 and 3 now comes as 1 and 2 and still counts as told, so the notices
    // follow bodies through the merges and do not simply compare numbers.
    EXPECT_EQ(notices.Tell(merged), std::vector<std::string>{});
    notices.Clear();
    EXPECT_EQ(notices.Tell(MergeTouching(t)),
              std::vector<std::string>{"Objects 1 and 2 are too heavy or too large to merge"});
}

// A pair named by the caller (an encounter the adaptive integrator could not
// follow) merges as a touching pair would, whatever its distance: the same
// merged body, the same refusal, and a body that touches another first takes
// the named pair into the next round by its new number.
TEST(MergeTouching, NamedPairsMergeAsIfTheyTouched)
{
    using Pair = MergeReport::Pair;
    const float heavy = 3.4e38f;
    struct Case
    {
        const char* name;
        std::vector<systeme> bodies;
        std::vector<Pair> named;
        std::vector<float> massesAfter;
        std::vector<int> indexAfter;
        std::size_t refused;
    };
    // A named pair may come in either order and more than once, and is still merged once. In the
    // third case bodies 0 and 1 touch and merge, so the named pair 1 and 2 has to be carried on as
    // 0 and 1. Indices below 0 or past the end are skipped without a refusal.
    const std::vector<Case> cases = {
        {"far apart: merged at the centre of mass",
         {systeme(0, 0, 2, 0, 3, 1), systeme(400, 0, -6, 0, 1, 1), systeme(-900, 0, 0, 0, 5, 1)},
         {{0, 1}},
         {4, 5},
         {0, 0, 1},
         0},
        {"named higher index first, and named twice",
         {systeme(0, 0, 0, 0, 1, 1), systeme(50, 0, 0, 0, 2, 1), systeme(90, 0, 0, 0, 4, 1)},
         {{2, 1}, {1, 2}},
         {1, 6},
         {0, 1, 1},
         0},
        {"one of them touches a third body first",
         {systeme(0, 0, 0, 0, 1, 1), systeme(1, 0, 0, 0, 2, 1), systeme(700, 0, 0, 0, 4, 1)},
         {{1, 2}},
         {7},
         {0, 0, 0},
         0},
        {"too heavy: stays apart and is refused",
         {systeme(0, 0, 0, 0, heavy, 1), systeme(1e6f, 0, 0, 0, heavy, 1)},
         {{0, 1}},
         {heavy, heavy},
         {0, 1},
         1},
        {"a pair outside the table is passed over",
         {systeme(0, 0, 0, 0, 1, 1), systeme(50, 0, 0, 0, 2, 1)},
         {{0, 2}, {-1, 1}},
         {1, 2},
         {0, 1},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        systemeTab t;
        for (const systeme& b : c.bodies)
            t.Add(b);
        const MergeReport report = MergeTouching(t, c.named);
        ASSERT_EQ(t.GetCount(), c.massesAfter.size());
        for (std::size_t i = 0; i < t.GetCount(); ++i)
            EXPECT_EQ(t[i].GetMass(), c.massesAfter[i]) << "body " << i;
        EXPECT_EQ(report.indexAfter, c.indexAfter);
        // Only the count is compared, since these cases hold at most one refused pair.
        EXPECT_EQ(report.refused.size(), c.refused);
    }

    // The merged body is the one a touching pair makes.
    systemeTab far = TableOf({Coloured(systeme(0, 0, 2, 0, 3, 2), 10, 20, 30),
                              Coloured(systeme(4000, 0, -6, 0, 1, 2), 40, 50, 60)});
    systemeTab touching = TableOf({Coloured(systeme(0, 0, 2, 0, 3, 2), 10, 20, 30),
                                   Coloured(systeme(4, 0, -6, 0, 1, 2), 40, 50, 60)});
    MergeTouching(far, {{0, 1}});
    MergeTouching(touching);
    ASSERT_EQ(far.GetCount(), 1u);
    EXPECT_EQ(far[0].GetX(), 1000.0f); // (3 * 0 + 1 * 4000) / 4
    // The centre of mass is the one value that depends on the distance: 1000 here, 1 for the
    // touching pair. Setting it equal lets the comparison cover the rest of the body.
    far[0].SetX(touching[0].GetX());
    EXPECT_EQ(testsupport::FirstDifference(far[0], touching[0]), "");
}
