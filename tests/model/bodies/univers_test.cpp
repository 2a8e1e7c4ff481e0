#include <gtest/gtest.h>

#include <vector>

#include "support/modelSupport.h"
#include "univers.h"

using testsupport::FirstDifference;

namespace
{
// A body tagged by its x position, so that table order can be read back.
systeme Tagged(float tag)
{
    return systeme(tag, 0, 0, 0, 1, 1);
}

std::vector<float> Tags(const systemeTab& t)
{
    std::vector<float> out;
    for (std::size_t i = 0; i < t.GetCount(); ++i)
        out.push_back(t[i].GetX());
    return out;
}

std::vector<float> Tags(const univers& u)
{
    std::vector<float> out;
    for (int i = 0; i < u.GetSystemNumber(); ++i)
        out.push_back(u.GetSystem(i).GetX());
    return out;
}

univers WithTags(std::initializer_list<float> tags)
{
    univers u;
    for (float t : tags)
        u.AddSystem(Tagged(t));
    return u;
}
} // namespace

TEST(SystemeTab, AddInsertAndRemoveKeepOrder)
{
    systemeTab t;
    t.Add(Tagged(0));
    t.Add(Tagged(1), 2);
    t.Insert(Tagged(9), 1);
    EXPECT_EQ(Tags(t), (std::vector<float>{0, 9, 1, 1}));

    t.Insert(Tagged(5), 4); // at the end is allowed
    t.Insert(Tagged(6), 9); // past the end does nothing
    EXPECT_EQ(Tags(t), (std::vector<float>{0, 9, 1, 1, 5}));

    t.RemoveAt(1);
    EXPECT_EQ(Tags(t), (std::vector<float>{0, 1, 1, 5}));
    t.RemoveAt(4); // at the count: nothing
    t.RemoveAt(100);
    EXPECT_EQ(Tags(t), (std::vector<float>{0, 1, 1, 5}));
    t.RemoveAt(2, 10); // more than is left: stops at the end
    EXPECT_EQ(Tags(t), (std::vector<float>{0, 1}));

    t.Clear();
    EXPECT_EQ(t.GetCount(), 0u);
    t.Add(Tagged(3));
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0u);
}

TEST(Univers, RemoveSystemRenumbersAndIgnoresBadIndices)
{
    struct Case
    {
        int index;
        std::vector<float> left;
    };
    const Case cases[] = {
        {-1, {10, 11, 12}}, {3, {10, 11, 12}}, {-2147483647 - 1, {10, 11, 12}},
        {0, {11, 12}},      {1, {10, 12}},     {2, {10, 11}},
    };
    for (const Case& c : cases)
    {
        univers u = WithTags({10, 11, 12});
        u.SetAbsoluteTime(5);
        u.RemoveSystem(c.index);
        EXPECT_EQ(Tags(u), c.left) << "index " << c.index;
        EXPECT_EQ(u.GetAbsoluteTime(), 5.0f) << "removal must not touch the time";
    }
}

TEST(Univers, ClearResetsTimeButRemovingOneByOneDoesNot)
{
    univers u = WithTags({1, 2});
    u.SetAbsoluteTime(300);
    u.RemoveSystem(0);
    u.RemoveSystem(0);
    EXPECT_EQ(u.GetSystemNumber(), 0);
    EXPECT_EQ(u.GetAbsoluteTime(), 300.0f);

    u.AddSystem(Tagged(3));
    u.Clear();
    EXPECT_EQ(u.GetSystemNumber(), 0);
    EXPECT_EQ(u.GetAbsoluteTime(), 0.0f);
}

TEST(Univers, AddedBodyComesBackInEveryField)
{
    systeme b(1, 2, 3, 4, 5, 6);
    b.SetVx(8); // old velocity differs from velocity
    b.SetRGB(10, 20, 30);
    univers u = WithTags({0});
    u.AddSystem(b);
    EXPECT_EQ(FirstDifference(u.GetSystem(u.GetSystemNumber() - 1), b), "");
}

TEST(Univers, GetSystemOutsideTheTableGivesDefaultBody)
{
    const univers u = WithTags({1});
    for (int bad : {-1, 1, 1000})
        EXPECT_EQ(FirstDifference(u.GetSystem(bad), systeme()), "") << bad;
}

// The step keeps working arrays from one call to the next; a universe's
// trajectory must not depend on which other universes were stepped in
// between (the trace history, the batch tool and the tests all step several).
// Sizes on both sides of the two-thread threshold, growing and shrinking.
TEST(Univers, AStepDependsOnlyOnItsOwnUniverse)
{
    const univers starts[] = {testsupport::RandomCloud(5, 7), testsupport::RandomCloud(300, 8),
                              testsupport::RandomCloud(129, 9), univers()};
    constexpr int kSteps = 4;
    std::vector<univers> alone;
    for (const univers& start : starts)
    {
        univers u = start;
        for (int k = 0; k < kSteps; ++k)
            u.UpdateTime(150.0f);
        alone.push_back(u);
    }
    std::vector<univers> interleaved(std::begin(starts), std::end(starts));
    for (int k = 0; k < kSteps; ++k)
        for (univers& u : interleaved)
            u.UpdateTime(150.0f);
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(FirstDifference(interleaved[i], alone[i]), "") << "universe " << i;
}
